// One firing machinery for every gun: advances each entry of a weapon set by one frame and fires the
// volleys that are due, straight into a bullet pool.
#pragma once
#include "app/tables/datas/WeaponSet.h"
#include "engine/Types.h"
#include <cstddef>
#include <optional>

class BulletLayer;

// (x, y): the owner's position; target: where aiming entries aim, or nothing. New bullets are appended to
// `out` in the design's order, carrying `ownerTag`. Returns how many were fired.
std::size_t fire(WeaponSet& set, float x, float y, std::optional<engine::Vec2> target, BulletLayer& out,
                 int ownerTag = -1);
