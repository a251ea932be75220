// The home scene booted headless for the hangar's screens, with a late-game record (many items of every
// quality) for the pictures, and helpers to tap cards and read what they show.
#pragma once
#include "DepotTestItems.h"
#include "HomeTestEnv.h"

#include "app/tables/HangarTrades.h"
#include "display.h"
#include "app/tables/dataProp.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Lookup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

class HangarScreenTest : public HomeTest, public DepotTestItems {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        enterHome();
        game.step(40); // past the fade
    }
    // Every equipment row once, near the top of its band, resources and materials of every id, well-off.
    static void lateGame() {
        for (int id = 1; id <= 39; ++id) {
            const EquipmentRow row = *dataProp::getPlayerEquip(id);
            addEquipment(id, (row.minLevel + row.maxLevel) / 2);
        }
        for (int id = 16; id <= 30; ++id)
            addResource(id);
        for (int id = 1; id <= 15; ++id) {
            addMaterial(id);
            addMaterial(id);
        }
        EquipmentItem& body = rec().prop.body;
        body.id = 5;
        body.level = 52;
        setCurrencies(100, 64000, 250000);
        ASSERT_TRUE(writePlayerData2File());
    }

    engine::Node* find(const std::string& name) const { return game.findByName(name); }
    engine::Node* widget(engine::Node* root, const std::string& name) const {
        return root ? engine::ui::seekWidgetByName(root, name) : nullptr;
    }
    void press(engine::Node* node, int frames = 5) {
        tapNode(node);
        game.step(frames);
    }
    static std::vector<engine::ui::Widget*> items(engine::Node* list) {
        std::vector<engine::ui::Widget*> out;
        if (auto* l = dynamic_cast<engine::ui::ListView*>(list))
            for (const auto& item : l->getItems())
                out.push_back(item.get());
        return out;
    }
    // A picture beside the game binary, to be looked at; its path.
    std::string shot(const std::string& name) {
        game.step();
        const auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "hangar-screens";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        EXPECT_TRUE(game.screenshot(path));
        return path;
    }

    // What a picture shows inside a node's box on the screen: the mean colour, how much the pixels vary
    // and how many are bright (text, highlights).
    struct Region {
        double r = 0, g = 0, b = 0;
        double spread = 0;   // standard deviation of the brightness, 0..255
        double bright = 0;   // share of pixels brighter than 190 (text, highlights)
        bool valid = false;
    };
    static engine::Rect screenBox(const engine::Node* n) {
        const engine::Rect box = n->getBoundingBox();
        const engine::Node* p = n->getParent();
        const engine::Vec2 a = p ? p->convertToWorldSpace({box.minX(), box.minY()}) : box.origin;
        const engine::Vec2 c = p ? p->convertToWorldSpace({box.maxX(), box.maxY()}) : engine::Vec2{box.maxX(), box.maxY()};
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
    }
    // The middle of a box, `share` of its width and height: where a frame holds its icon.
    static engine::Rect middleOf(engine::Rect r, float share = 0.4f) {
        return {r.midX() - r.size.width * share / 2, r.midY() - r.size.height * share / 2, r.size.width * share,
                r.size.height * share};
    }
    static Region regionOf(const std::string& png, engine::Rect world) {
        Region out;
        SDL_Surface* raw = IMG_Load(png.c_str());
        EXPECT_NE(raw, nullptr) << png;
        if (!raw) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const float k = float(s->w) / display::width; // design pixels to picture pixels, y down
        const int x0 = std::max(0, int(world.minX() * k)), x1 = std::min(s->w, int(world.maxX() * k));
        const int y0 = std::max(0, int((display::height - world.maxY()) * k));
        const int y1 = std::min(s->h, int((display::height - world.minY()) * k));
        double sum = 0, sum2 = 0;
        int n = 0, bright = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                out.r += p[0];
                out.g += p[1];
                out.b += p[2];
                const double v = (p[0] + p[1] + p[2]) / 3.0;
                sum += v;
                sum2 += v * v;
                bright += v > 190;
                ++n;
            }
        SDL_FreeSurface(s);
        if (n == 0) return out;
        out.r /= n;
        out.g /= n;
        out.b /= n;
        out.spread = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
        out.bright = double(bright) / n;
        out.valid = true;
        return out;
    }
};
