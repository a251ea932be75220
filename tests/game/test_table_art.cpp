// Every picture that the weapon and enemy tables name exists among the generated art, so no bullet, beam
// or enemy of a level is drawn from a missing frame.
#include "app/tables/dataEnemy.h"
#include "app/tables/datas/EBullets.h"
#include "app/tables/datas/ELasers.h"
#include "app/tables/datas/PBullets.h"
#include "app/tables/datas/PLasers.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>

namespace {

const std::filesystem::path RES = std::filesystem::path(HALVORINTH_GEN_DIR) / "res";

// The frame names of a generated frame list.
std::set<std::string> framesOf(const std::string& plist) {
    std::set<std::string> out;
    pugi::xml_document doc;
    if (!doc.load_file((RES / plist).c_str())) return out;
    pugi::xml_node top = doc.child("plist").child("dict");
    for (pugi::xml_node key = top.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.child_value()) != "frames") continue;
        pugi::xml_node frames = key.next_sibling("dict");
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key"))
            out.insert(k.child_value());
    }
    return out;
}

// The frame names a bullet shows: one still frame, or its animation frames.
std::vector<std::string> bulletFrames(const BulletType& b) {
    if (!b.quantity) return {b.texture + ".png"};
    std::vector<std::string> out;
    for (int i = 1; i <= *b.quantity; ++i)
        out.push_back(b.texture + "_" + std::to_string(i) + ".png");
    return out;
}

} // namespace

TEST(TableArt, BulletTexturesAreFramesOfTheBulletAtlases) {
    const struct {
        const char* plist;
        const std::map<int, WeaponEntry>& rows;
    } tables[] = {{"player/bullet.plist", PBullets}, {"enemy/bullet.plist", EBullets}};
    for (const auto& t : tables) {
        const auto frames = framesOf(t.plist);
        ASSERT_FALSE(frames.empty()) << t.plist;
        std::set<std::string> missing;
        for (const auto& [id, row] : t.rows)
            for (const std::string& f : bulletFrames(row.bulletType))
                if (!frames.count(f)) missing.insert(f);
        EXPECT_TRUE(missing.empty()) << t.plist << " lacks " << *missing.begin();
    }
}

TEST(TableArt, BeamImagesExist) {
    for (const auto& [id, beam] : PLasers)
        for (int i = 1; i <= beam.quantity; ++i) {
            auto file = RES / "player/laser" / (beam.texture + "_" + std::to_string(i) + ".jpg");
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
        }
    const auto frames = framesOf("enemy/laser/e_laser.plist");
    for (const auto& [id, beam] : ELasers) {
        for (int i = 1; i <= beam.quantity; ++i)
            EXPECT_TRUE(frames.count(beam.texture + "_" + std::to_string(i) + ".png")) << beam.texture << i;
        for (int i = 1; i <= 6; ++i) // the warning before the beam
            EXPECT_TRUE(frames.count(beam.texture + "_yb_" + std::to_string(i) + ".png"))
                << beam.texture << i;
    }
}

TEST(TableArt, OrdinaryEnemiesHaveTheirPictures) {
    // Art "x" + n: below 12 an image file of its own, from 12 on a frame of the enemy atlas.
    const auto frames = framesOf("enemy/plane.plist");
    std::set<std::string> missing;
    for (const auto& [id, row] : Enemys) {
        if (id > 100000) continue; // bosses and turrets are skeletal art
        auto record = dataEnemy::getEnemy(id);
        ASSERT_TRUE(record && record->texture) << id;
        const std::string& name = record->texture->texture;
        int n = std::stoi(name.substr(1));
        bool found = n < 12 ? std::filesystem::exists(RES / "enemy/newplane" / (std::to_string(n) + ".png"))
                            : frames.count(name + ".png") > 0;
        if (!found) missing.insert(name);
    }
    EXPECT_TRUE(missing.empty()) << "no picture for " << *missing.begin();
}
