// The enemies' tables joined at lookup: an enemy's row with copies of its weapons, beams, drops,
// art and path; and the 24 spawn points and 18 movement regions of the battle field.
#pragma once
#include "datas/ELeaves.h"
#include "datas/ETextures.h"
#include "datas/ETraces.h"
#include "datas/Enemys.h"
#include "datas/LaserEntry.h"
#include "datas/WeaponEntry.h"
#include <optional>
#include <vector>

// A fresh copy of an enemy row with what it names: each call builds its own, so two enemies of one id
// never share firing counters.
struct EnemyRecord : EnemyRow {
    std::vector<WeaponEntry> weapon; // weaponids in order; an id without a row adds nothing
    std::vector<LaserEntry> laser;
    std::vector<DropEntry> leave; // empty without leaveid: no chance drops
    std::optional<TextureRow> texture;
    std::optional<TraceRow> trace;
};

// Screen pixels of the 640-wide layout, origin at the bottom left.
struct SpawnPoint {
    float x = 0, y = 0;
};

// x1 left, x2 right, y1 top, y2 bottom.
struct Region {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

namespace dataEnemy {

constexpr int SPAWN_POINT_COUNT = 24;
constexpr int REGION_COUNT = 18;

// Takes the spawn points and regions from the visible screen size of `display` at this moment. The
// accessors load on first use; later changes of the screen size do not move them until load runs again.
void load();

std::optional<EnemyRecord> getEnemy(int enemyId);
// The record of a row: the row joined with copies of what it names; ids without rows add nothing.
EnemyRecord recordOf(const EnemyRow& row);
std::optional<Region> getRegion(int i);       // 1..18
std::optional<SpawnPoint> getPosition(int i); // 1..24

// The point or region for a screen of width w and height h; an empty one outside the ranges above.
SpawnPoint spawnPointFor(int i, float w, float h);
Region regionFor(int i, float w, float h);

} // namespace dataEnemy
