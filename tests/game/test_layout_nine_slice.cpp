// Every nine-slice of every layout file cuts its picture inside the picture: a centre rectangle that
// reaches past the right or bottom edge is clamped when drawn, and the border on that side is stretched
// away into the middle.
#include "support/GameHarness.h"

#include "engine/Picture.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Slice {
    std::string where;   // file: widget path
    std::string picture; // as written
    std::vector<float> insets;
};

// The picture a widget's capInsets cut, by its type.
std::string slicedPicture(const nlohmann::json& w) {
    const std::string type = w.value("type", "");
    const char* field = type == "image" ? "image" : type == "button" ? "normal" : "backgroundImage";
    return w.contains(field) ? w[field].get<std::string>() : std::string();
}

void collect(const nlohmann::json& w, const std::string& path, std::vector<Slice>& out) {
    const std::string here = path + "/" + w.value("name", std::string("?"));
    if (w.contains("capInsets")) out.push_back({here, slicedPicture(w), w["capInsets"].get<std::vector<float>>()});
    for (const char* list : {"children", "pages"})
        if (w.contains(list))
            for (const auto& c : w[list])
                collect(c, here, out);
}

std::vector<fs::path> layoutFiles() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(HALVORINTH_SOURCE_DIR) / "res"))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LayoutNineSlices, EveryCentreLiesInsideItsPicture) {
    GameHarness game; // the search paths of the game, with the drawn art
    const auto files = layoutFiles();
    ASSERT_GT(files.size(), 20u);
    int checked = 0;
    for (const auto& file : files) {
        const std::string rel = fs::relative(file, HALVORINTH_SOURCE_DIR).string();
        std::ifstream in(file);
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("root")) continue; // not a layout
        ASSERT_TRUE(engine::ui::loadLayout(rel)) << rel; // loads its frame lists
        std::vector<Slice> slices;
        collect(doc["root"], rel + ":", slices);
        for (const auto& s : slices) {
            SCOPED_TRACE(s.where + " " + s.picture);
            const engine::Picture pic = engine::Picture::load(s.picture);
            ASSERT_FALSE(pic.empty());
            ASSERT_EQ(s.insets.size(), 4u);
            const float x = s.insets[0], y = s.insets[1], w = s.insets[2], h = s.insets[3];
            const engine::Size size = pic.size();
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_LE(x + w, size.width) << "picture " << size.width << " x " << size.height;
            EXPECT_LE(y + h, size.height) << "picture " << size.width << " x " << size.height;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}

} // namespace
