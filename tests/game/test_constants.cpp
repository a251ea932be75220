// The constant tables: format texts, the texts dialogs compare, fixed resource paths and icon frames.
#include "app/TextUtil.h"
#include "app/tables/datas/PEquip.h"
#include "app/tables/datas/PropConf.h"
#include "configofgame.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks the game's constants against literals and naming rules, so that a mistyped or drifted
// value fails with its name in the message. The Entry tables pair a member's name with its value,
// and the tests walk them, using the name to look up or build what is expected as well as to label
// a failure. The icon tests then build on each other: id range and uniqueness first, then presence
// in the generated atlas, then the catalogue rows that point into the icon tables. The tests share
// no state they change, but the atlas test needs the generated art on disk.
struct Entry {
    std::string_view key;
    std::string_view value;
};

// The key repeats the member's name by hand because C++ cannot list a struct's members. A text
// added to GAME_TEXT is therefore not checked until it gets a row here.
const std::vector<Entry> TEXTS = {
    {"JITI", GAME_TEXT.JITI},
    {"HUJIA", GAME_TEXT.HUJIA},
    {"FUJI", GAME_TEXT.FUJI},
    {"FASHEQI", GAME_TEXT.FASHEQI},
    {"CAILIAO", GAME_TEXT.CAILIAO},
    {"ZIYUAN", GAME_TEXT.ZIYUAN},
    {"ZADN", GAME_TEXT.ZADN},
    {"HUDN", GAME_TEXT.HUDN},
    {"GONGJI", GAME_TEXT.GONGJI},
    {"SM", GAME_TEXT.SM},
    {"LX", GAME_TEXT.LX},
    {"ZHANJI", GAME_TEXT.ZHANJI},
    {"ZHUIZONG", GAME_TEXT.ZHUIZONG},
    {"MIAOSHU", GAME_TEXT.MIAOSHU},
    {"XIAOGUO", GAME_TEXT.XIAOGUO},
    {"DENGJI", GAME_TEXT.DENGJI},
    {"DANJIA", GAME_TEXT.DANJIA},
    {"SHOUJIA", GAME_TEXT.SHOUJIA},
    {"COINS", GAME_TEXT.COINS},
    {"DIAMOND", GAME_TEXT.DIAMOND},
    {"WU", GAME_TEXT.WU},
    {"ZHUANGBEI", GAME_TEXT.ZHUANGBEI},
    {"YIZHUANGBEI", GAME_TEXT.YIZHUANGBEI},
    {"GOUMAI", GAME_TEXT.GOUMAI},
    {"XHTL", GAME_TEXT.XHTL},
    {"GAIZAO", GAME_TEXT.GAIZAO},
    {"LJFH", GAME_TEXT.LJFH},
    {"LJGM", GAME_TEXT.LJGM},
    {"LJKC", GAME_TEXT.LJKC},
    {"LJTS", GAME_TEXT.LJTS},
    {"ZLCK", GAME_TEXT.ZLCK},
    {"YJKZ", GAME_TEXT.YJKZ},
    {"TSZL", GAME_TEXT.TSZL},
};

// The numbering has gaps, with no TEXT_9 or TEXT_42 row. Keys must stay unique within this table,
// since the placeholder test finds the expected count by key.
const std::vector<Entry> MSG_TEXTS = {
    {"TEXT_1", GAME_MSG_TEXT.TEXT_1},   {"TEXT_2", GAME_MSG_TEXT.TEXT_2},
    {"TEXT_3", GAME_MSG_TEXT.TEXT_3},   {"TEXT_4", GAME_MSG_TEXT.TEXT_4},
    {"TEXT_5", GAME_MSG_TEXT.TEXT_5},   {"TEXT_6", GAME_MSG_TEXT.TEXT_6},
    {"TEXT_7", GAME_MSG_TEXT.TEXT_7},   {"TEXT_8", GAME_MSG_TEXT.TEXT_8},
    {"TEXT_10", GAME_MSG_TEXT.TEXT_10}, {"TEXT_11", GAME_MSG_TEXT.TEXT_11},
    {"TEXT_12", GAME_MSG_TEXT.TEXT_12}, {"TEXT_13", GAME_MSG_TEXT.TEXT_13},
    {"TEXT_14", GAME_MSG_TEXT.TEXT_14}, {"TEXT_15", GAME_MSG_TEXT.TEXT_15},
    {"TEXT_16", GAME_MSG_TEXT.TEXT_16}, {"TEXT_17", GAME_MSG_TEXT.TEXT_17},
    {"TEXT_18", GAME_MSG_TEXT.TEXT_18}, {"TEXT_19", GAME_MSG_TEXT.TEXT_19},
    {"TEXT_20", GAME_MSG_TEXT.TEXT_20}, {"TEXT_21", GAME_MSG_TEXT.TEXT_21},
    {"TEXT_22", GAME_MSG_TEXT.TEXT_22}, {"TEXT_23", GAME_MSG_TEXT.TEXT_23},
    {"TEXT_24", GAME_MSG_TEXT.TEXT_24}, {"TEXT_25", GAME_MSG_TEXT.TEXT_25},
    {"TEXT_26", GAME_MSG_TEXT.TEXT_26}, {"TEXT_27", GAME_MSG_TEXT.TEXT_27},
    {"TEXT_28", GAME_MSG_TEXT.TEXT_28}, {"TEXT_29", GAME_MSG_TEXT.TEXT_29},
    {"TEXT_30", GAME_MSG_TEXT.TEXT_30}, {"TEXT_31", GAME_MSG_TEXT.TEXT_31},
    {"TEXT_32", GAME_MSG_TEXT.TEXT_32}, {"TEXT_33", GAME_MSG_TEXT.TEXT_33},
    {"TEXT_34", GAME_MSG_TEXT.TEXT_34}, {"TEXT_35", GAME_MSG_TEXT.TEXT_35},
    {"TEXT_36", GAME_MSG_TEXT.TEXT_36}, {"TEXT_37", GAME_MSG_TEXT.TEXT_37},
    {"TEXT_38", GAME_MSG_TEXT.TEXT_38}, {"TEXT_39", GAME_MSG_TEXT.TEXT_39},
    {"TEXT_40", GAME_MSG_TEXT.TEXT_40}, {"TEXT_41", GAME_MSG_TEXT.TEXT_41},
    {"TEXT_43", GAME_MSG_TEXT.TEXT_43}, {"TEXT_44", GAME_MSG_TEXT.TEXT_44},
};

// These keys overlap with those of MSG_TEXTS (both have a TEXT_1), so the two lists stay separate
// and the placeholder counts are looked up for MSG_TEXTS alone.
const std::vector<Entry> GUIDE_TEXTS = {
    {"TEXT_1", GAME_GUIDE_TEXT.TEXT_1},   {"TEXT_3", GAME_GUIDE_TEXT.TEXT_3},
    {"TEXT_4", GAME_GUIDE_TEXT.TEXT_4},   {"TEXT_5", GAME_GUIDE_TEXT.TEXT_5},
    {"TEXT_6", GAME_GUIDE_TEXT.TEXT_6},   {"TEXT_7", GAME_GUIDE_TEXT.TEXT_7},
    {"TEXT_8", GAME_GUIDE_TEXT.TEXT_8},   {"TEXT_9", GAME_GUIDE_TEXT.TEXT_9},
    {"TEXT_10", GAME_GUIDE_TEXT.TEXT_10}, {"TEXT_11", GAME_GUIDE_TEXT.TEXT_11},
    {"TEXT_12", GAME_GUIDE_TEXT.TEXT_12}, {"TEXT_13", GAME_GUIDE_TEXT.TEXT_13},
};

// Here the key is more than a label: the path test lowercases it to build the expected file name.
// It must follow the member's spelling letter by letter, so SHEILD_LOSE_EFFECT stands for
// "res/sound/sheild_lose_effect.wav".
const std::vector<Entry> SOUNDS = {
    {"MENU_BG", GAME_SOUND.MENU_BG},
    {"GAME_BG_0", GAME_SOUND.GAME_BG_0},
    {"GAME_BOSS_BG", GAME_SOUND.GAME_BOSS_BG},
    {"TOUCH_EFFECT", GAME_SOUND.TOUCH_EFFECT},
    {"BOOM_EFFECT", GAME_SOUND.BOOM_EFFECT},
    {"FLYAWAY_EFFECT", GAME_SOUND.FLYAWAY_EFFECT},
    {"GET_DIAMOND_EFFECT", GAME_SOUND.GET_DIAMOND_EFFECT},
    {"LEVEL_UP_EFFECT", GAME_SOUND.LEVEL_UP_EFFECT},
    {"LIGHTBOOM_EFFECT", GAME_SOUND.LIGHTBOOM_EFFECT},
    {"POWERFULL_EFFECT", GAME_SOUND.POWERFULL_EFFECT},
    {"REWARD_EFFECT", GAME_SOUND.REWARD_EFFECT},
    {"SHEILD_LOSE_EFFECT", GAME_SOUND.SHEILD_LOSE_EFFECT},
    {"TTO_EFFECT", GAME_SOUND.TTO_EFFECT},
    {"WARNING_EFFECT", GAME_SOUND.WARNING_EFFECT},
    {"CONSOLIDATE_EFFECT", GAME_SOUND.CONSOLIDATE_EFFECT},
    {"UPGRADE_EFFECT", GAME_SOUND.UPGRADE_EFFECT},
    {"LEVEL_UNLOCK_EFFECT", GAME_SOUND.LEVEL_UNLOCK_EFFECT},
    {"OPEN_TRANSFORM_EFFECT", GAME_SOUND.OPEN_TRANSFORM_EFFECT},
};

// As with SOUNDS, the expected path is built from the key: BUYNOW_DIALOG_UI must hold
// "res/ui/buynow_dialog_ui.json".
const std::vector<Entry> LAYOUTS = {
    {"N_CONSOLIDATE_UI", GAME_UI.N_CONSOLIDATE_UI},
    {"N_DEPOT_UI", GAME_UI.N_DEPOT_UI},
    {"N_EQUIPMENT_SEL_UI", GAME_UI.N_EQUIPMENT_SEL_UI},
    {"N_INFO_DIALOG_UI", GAME_UI.N_INFO_DIALOG_UI},
    {"N_RM_DIALOG_UI", GAME_UI.N_RM_DIALOG_UI},
    {"N_SELL_DIALOG_UI", GAME_UI.N_SELL_DIALOG_UI},
    {"BUYNOW_DIALOG_UI", GAME_UI.BUYNOW_DIALOG_UI},
    {"N_LOTTERY_UI", GAME_UI.N_LOTTERY_UI},
    {"N_MAIN_UI", GAME_UI.N_MAIN_UI},
    {"N_PAUSE_UI", GAME_UI.N_PAUSE_UI},
    {"N_PLANE_SHOW_UI", GAME_UI.N_PLANE_SHOW_UI},
    {"N_PLANE_UI", GAME_UI.N_PLANE_UI},
    {"N_UPGRADE_UI", GAME_UI.N_UPGRADE_UI},
    {"N_ZHUANGBEIXX_DIALOG_UI", GAME_UI.N_ZHUANGBEIXX_DIALOG_UI},
};

// Counts "%d" and any other '%' directive (a literal "%%" counts as another: no text needs one).
struct Directives {
    int d = 0;
    int other = 0;
};
// Scans once from left to right. Just a 'd' directly behind the '%' counts as a number
// placeholder, so "a %d b %5d" gives d = 1 and other = 1.
Directives directivesOf(std::string_view text) {
    Directives out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // The length is tested first so that a '%' at the very end of the text is not followed by
        // a read past the view; it falls through to the other count.
        if (i + 1 < text.size() && text[i + 1] == 'd') {
            ++out.d;
            ++i;
        } else {
            ++out.other;
        }
    }
    return out;
}

// Works on a copy and changes bytes one for one, so the length and all offsets stay the same. The
// number test relies on this when it applies positions found in the original text to the lowered
// one.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

TEST(GameTexts, FormatsCarryExactlyTheirPlaceholders) {
    // How many numbers each format takes. A key that is missing here is expected to take none, so
    // a new format in GAME_MSG_TEXT fails until it is added.
    const std::map<std::string_view, int> formats = {
        {"TEXT_25", 1}, {"TEXT_26", 1}, {"TEXT_39", 1}, {"TEXT_40", 1},
        {"TEXT_41", 1}, {"TEXT_43", 1}, {"TEXT_44", 2},
    };
    for (const auto& e : MSG_TEXTS) {
        auto it = formats.find(e.key);
        Directives found = directivesOf(e.value);
        EXPECT_EQ(found.d, it == formats.end() ? 0 : it->second)
            << "GAME_MSG_TEXT." << e.key << ": " << e.value;
        // A directive other than a plain "%d" is refused in all message texts, formats included,
        // because the callers here pass whole numbers.
        EXPECT_EQ(found.other, 0) << "GAME_MSG_TEXT." << e.key << ": " << e.value;
    }
    // These two tables hold plain texts, so the check is stricter than a count: a single '%'
    // anywhere fails, even one that is part of no directive.
    for (const auto* table : {&TEXTS, &GUIDE_TEXTS})
        for (const auto& e : *table)
            EXPECT_EQ(e.value.find('%'), std::string_view::npos) << e.key << " is not a format: " << e.value;
}

// Each number must land next to the word that names it, so a text whose wording swaps the order of
// its numbers (coins and diamonds) fails here.
TEST(GameTexts, FormatsFillTheirNumbersInOrder) {
    struct Filled {
        // The number passed in, and below it a lowercase word that must stand near it. The word is
        // searched as a substring, so "coin" also accepts "Coins".
        long long value;
        const char* unit;
    };
    struct Case {
        const char* key;
        const char* format;
        std::vector<Filled> numbers;
    };
    // The same seven keys as in the placeholder counts above; a new format needs a row in both
    // places. In TEXT_44 the two numbers differ and neither contains the other's digits, so a
    // search for one cannot hit the other.
    const std::vector<Case> cases = {
        {"TEXT_25", GAME_MSG_TEXT.TEXT_25, {{40, "diamond"}}},
        {"TEXT_26", GAME_MSG_TEXT.TEXT_26, {{15, "energy"}}},
        {"TEXT_39", GAME_MSG_TEXT.TEXT_39, {{7, "item"}}},
        {"TEXT_40", GAME_MSG_TEXT.TEXT_40, {{87, "star"}}},
        {"TEXT_41", GAME_MSG_TEXT.TEXT_41, {{300, "diamond"}}},
        {"TEXT_43", GAME_MSG_TEXT.TEXT_43, {{3000, "coin"}}},
        {"TEXT_44", GAME_MSG_TEXT.TEXT_44, {{3000, "coin"}, {40, "diamond"}}},
    };
    for (const auto& c : cases) {
        // Capturing starts before the call so that a console line printed while formatting is
        // caught; a correct format is expected to print nothing. GoogleTest allows one stdout
        // capture at a time, so it has to be ended before the next case begins.
        testing::internal::CaptureStdout();
        // The length of a braced list is fixed at compile time, so one and two numbers need
        // separate calls. A row must hold one or two numbers: an empty one would read past the
        // vector, and a third number would never be passed on.
        std::string text = c.numbers.size() == 1
                               ? formatText(c.format, {c.numbers[0].value})
                               : formatText(c.format, {c.numbers[0].value, c.numbers[1].value});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.key;
        // A '%' still in the result means that a placeholder was left unfilled.
        EXPECT_EQ(text.find('%'), std::string::npos) << c.key << ": " << text;
        // Split the text at the numbers; number i owns the stretch from the end of number i-1 to the start
        // of number i+1, and its unit must be in that stretch.
        std::vector<std::size_t> starts, ends;
        // The search position moves behind each number that is found, so the next one must come
        // later in the text. This is what turns a plain search into a check of the order.
        std::size_t at = 0;
        for (const auto& n : c.numbers) {
            std::string digits = std::to_string(n.value);
            std::size_t pos = text.find(digits, at);
            // This has to be an ASSERT, because a missing number leaves pos at npos and the
            // offsets stored next would be meaningless. It ends the whole test, so later cases are
            // not run either.
            ASSERT_NE(pos, std::string::npos) << c.key << " lost or reordered " << n.value << ": " << text;
            starts.push_back(pos);
            ends.push_back(pos + digits.size());
            at = ends.back();
        }
        std::string lowered = lower(text);
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            // For a text such as "3000 coins and 40 diamonds", starts is {0, 15} and ends is {4,
            // 17}. Number 0 gets characters 0 to 14, "3000 coins and ", and number 1 gets
            // everything from 4 on. The words between two numbers belong to both, so a unit may
            // stand before or after its number. With the units swapped, the first stretch would
            // hold "diamonds" but no "coin", and the check fails.
            std::size_t from = i == 0 ? 0 : ends[i - 1];
            std::size_t to = i + 1 < c.numbers.size() ? starts[i + 1] : lowered.size();
            EXPECT_NE(lowered.substr(from, to - from).find(c.numbers[i].unit), std::string::npos)
                << c.key << ": " << c.numbers[i].value << " is not told as " << c.numbers[i].unit << " in \""
                << text << "\"";
        }
    }
}

// The dialogs and notices pick their behaviour by comparing these texts with each other and with the
// battle notices' tags, so two equal texts would send a purchase down the wrong path.
TEST(GameTexts, ComparedTextsAreDistinct) {
    // The list mixes two tables and two bare tags, because what matters is that the values differ
    // across all of them. A text that newly takes part in a comparison has to be added by hand.
    const std::vector<Entry> compared = {
        {"TEXT_1", GAME_MSG_TEXT.TEXT_1},
        {"TEXT_4", GAME_MSG_TEXT.TEXT_4},
        {"TEXT_5", GAME_MSG_TEXT.TEXT_5},
        {"TEXT_7", GAME_MSG_TEXT.TEXT_7},
        {"TEXT_14", GAME_MSG_TEXT.TEXT_14},
        {"TEXT_16", GAME_MSG_TEXT.TEXT_16},
        {"TEXT_17", GAME_MSG_TEXT.TEXT_17},
        {"TEXT_20", GAME_MSG_TEXT.TEXT_20},
        {"TEXT_33", GAME_MSG_TEXT.TEXT_33},
        {"TEXT_34", GAME_MSG_TEXT.TEXT_34},
        {"TEXT_36", GAME_MSG_TEXT.TEXT_36},
        {"LJFH", GAME_TEXT.LJFH},
        {"LJGM", GAME_TEXT.LJGM},
        {"LJTS", GAME_TEXT.LJTS},
        {"tag boom", "boom"},
        {"tag protect", "protect"},
    };
    // Maps each text to the key that first used it, so that a clash can name both sides.
    std::map<std::string_view, std::string_view> seen;
    for (const auto& e : compared) {
        // emplace leaves an existing entry alone: on a duplicate, fresh is false and it points at
        // the earlier entry, whose key goes into the message.
        auto [it, fresh] = seen.emplace(e.value, e.key);
        EXPECT_TRUE(fresh) << e.key << " reads the same as " << it->second << ": \"" << e.value << "\"";
    }
}

// The bitmap fonts carry printable ASCII only; anything else would draw as gaps.
TEST(GameTexts, EveryTextIsPrintableAscii) {
    for (const auto* table : {&TEXTS, &MSG_TEXTS, &GUIDE_TEXTS})
        for (const auto& e : *table) {
            // Needed beside the character check, since all_of is true for an empty range and would
            // let an empty text pass.
            EXPECT_FALSE(e.value.empty()) << e.key;
            // The range runs from space (32) to '~' (126), so line breaks and tabs fail too. Bytes
            // of a UTF-8 sequence fail whether char is signed (negative, below 32) or unsigned
            // (above 126).
            EXPECT_TRUE(
                std::all_of(e.value.begin(), e.value.end(), [](char c) { return c >= 32 && c <= 126; }))
                << e.key << ": " << e.value;
        }
}

TEST(GameImage, FixedPathsAndPngTexturesBesideFrameLists) {
    struct Pair {
        const char* key;
        std::string_view file, image, expectFile, expectImage;
    };
    // Both paths are spelled out instead of derived from the key, because the names follow no
    // single rule: BOSS is "b1" and ZHANSHI is "showzhanji".
    const std::vector<Pair> pairs = {
        {"ANIMATION_BURN", GAME_IMAGE.ANIMATION_BURN_FILE, GAME_IMAGE.ANIMATION_BURN_IMAGE,
         "res/animation/burn.plist", "res/animation/burn.png"},
        {"ANIMATION_HIT", GAME_IMAGE.ANIMATION_HIT_FILE, GAME_IMAGE.ANIMATION_HIT_IMAGE,
         "res/animation/hit.plist", "res/animation/hit.png"},
        {"BB_ANIM", GAME_IMAGE.BB_ANIM_FILE, GAME_IMAGE.BB_ANIM_IMAGE, "res/animation/bb_anim.plist",
         "res/animation/bb_anim.png"},
        {"BOSS", GAME_IMAGE.BOSS_FILE, GAME_IMAGE.BOSS_IMAGE, "res/boss/b1.plist", "res/boss/b1.png"},
        {"CON_EFFECT", GAME_IMAGE.CON_EFFECT_FILE, GAME_IMAGE.CON_EFFECT_IMAGE,
         "res/animation/ConsolidateEffect.plist", "res/animation/ConsolidateEffect.png"},
        {"ENEMY_BULLET", GAME_IMAGE.ENEMY_BULLET_FILE, GAME_IMAGE.ENEMY_BULLET_IMAGE,
         "res/enemy/bullet.plist", "res/enemy/bullet.png"},
        {"ENEMY_PLANE", GAME_IMAGE.ENEMY_PLANE_FILE, GAME_IMAGE.ENEMY_PLANE_IMAGE, "res/enemy/plane.plist",
         "res/enemy/plane.png"},
        {"GAME_OVER", GAME_IMAGE.GAME_OVER_FILE, GAME_IMAGE.GAME_OVER_IMAGE, "res/animation/game_over.plist",
         "res/animation/game_over.png"},
        {"GUIDE", GAME_IMAGE.GUIDE_FILE, GAME_IMAGE.GUIDE_IMG, "res/guide/guideRes.plist",
         "res/guide/guideRes.png"},
        {"ITEM_ANIM", GAME_IMAGE.ITEM_ANIM_FILE, GAME_IMAGE.ITEM_ANIM_IMAGE, "res/animation/item_anim.plist",
         "res/animation/item_anim.png"},
        {"JET", GAME_IMAGE.JET_FILE, GAME_IMAGE.JET_IMAGE, "res/jet/jet.plist", "res/jet/jet.png"},
        {"NUM_ANIM", GAME_IMAGE.NUM_ANIM_FILE, GAME_IMAGE.NUM_ANIM_IMAGE, "res/animation/num_anim.plist",
         "res/animation/num_anim.png"},
        {"PLANE", GAME_IMAGE.PLANE_FILE, GAME_IMAGE.PLANE_IMAGE, "res/plane.plist", "res/plane.png"},
        {"PLAYER_BULLET", GAME_IMAGE.PLAYER_BULLET_FILE, GAME_IMAGE.PLAYER_BULLET_IMAGE,
         "res/player/bullet.plist", "res/player/bullet.png"},
        {"PLAYER_PLANE", GAME_IMAGE.PLAYER_PLANE_FILE, GAME_IMAGE.PLAYER_PLANE_IMAGE,
         "res/player/plane.plist", "res/player/plane.png"},
        {"PROPS", GAME_IMAGE.PROPS_FILE, GAME_IMAGE.PROPS_IMAGE, "res/prop/prop.plist", "res/prop/prop.png"},
        {"REWARD", GAME_IMAGE.REWARD_FILE, GAME_IMAGE.REWARD_IMAGE, "res/reward/reward.plist",
         "res/reward/reward.png"},
        {"TOUCH_EFFECT", GAME_IMAGE.TOUCH_EFFECT_FILE, GAME_IMAGE.TOUCH_EFFECT_IMAGE,
         "res/animation/TouchEffect.plist", "res/animation/TouchEffect.png"},
        {"WARNING", GAME_IMAGE.WARNING_FILE, GAME_IMAGE.WARNING_IMAGE, "res/animation/warn.plist",
         "res/animation/warn.png"},
        {"WORLD", GAME_IMAGE.WORLD_FILE, GAME_IMAGE.WORLD_IMAGE, "res/world/world.plist",
         "res/world/world.png"},
        {"WORLD_STAR", GAME_IMAGE.WORLD_STAR_FILE, GAME_IMAGE.WORLD_STAR_IMAGE,
         "res/animation/world_star.plist", "res/animation/world_star.png"},
        {"ZHANSHI", GAME_IMAGE.ZHANSHI_FILE, GAME_IMAGE.ZHANSHI_IMG, "res/player/showzhanji.plist",
         "res/player/showzhanji.png"},
    };
    for (const auto& p : pairs) {
        // The members are compared as string_view, so this looks at the characters and not at
        // pointers.
        EXPECT_EQ(p.file, p.expectFile) << p.key;
        EXPECT_EQ(p.image, p.expectImage) << p.key;
        // Every texture sits beside its frame list under the same name.
        std::string file(p.file);
        // Guards the cut below, which removes six characters without looking at them. ".plist" has
        // six: "res/boss/b1.plist" has 17 characters, keeps 11 and becomes "res/boss/b1.png".
        ASSERT_TRUE(file.ends_with(".plist")) << p.key;
        EXPECT_EQ(std::string(p.image), file.substr(0, file.size() - 6) + ".png") << p.key;
    }
    // Single pictures without a frame list, so they stay out of the pair table. EXPECT_STREQ is
    // needed for C strings, as EXPECT_EQ would compare their addresses.
    EXPECT_STREQ(GAME_IMAGE.INDEX_BG_IMAGE, "res/bg/bgUI.jpg");
    EXPECT_STREQ(GAME_IMAGE.SPLASH_IMAGE, "res/bg/splashBG2.jpg");
    EXPECT_STREQ(GAME_IMAGE.SPLASH_TITLE, "res/bg/splashTitle.png");
    EXPECT_STREQ(GAME_IMAGE.KESTRELVANE_IMAGE, "res/bg/kestrelvane.png");
}

TEST(GameConstants, EventIdsAreSentAsTheyStand) {
    const std::vector<Entry> events = {
        {"EVENT_ADVANCED", STAT_EVENT_ID.EVENT_ADVANCED},
        {"EVENT_LEVEL", STAT_EVENT_ID.EVENT_LEVEL},
        {"EVENT_LOTTERY", STAT_EVENT_ID.EVENT_LOTTERY},
        {"EVENT_ONCE_UPGRADE", STAT_EVENT_ID.EVENT_ONCE_UPGRADE},
        {"EVENT_PLANE3", STAT_EVENT_ID.EVENT_PLANE3},
    };
    // Looked up with at(), which throws for a missing key. An event added to the list above
    // without an expected id therefore fails instead of being skipped.
    const std::map<std::string_view, std::string_view> expected = {
        {"EVENT_ADVANCED", "event_advanced"}, {"EVENT_LEVEL", "event_level_"},
        {"EVENT_LOTTERY", "event_lottery1"},  {"EVENT_ONCE_UPGRADE", "event_once_upgrade"},
        {"EVENT_PLANE3", "event_plane3"},
    };
    for (const auto& e : events)
        EXPECT_EQ(e.value, expected.at(e.key)) << e.key;
    // EVENT_LEVEL is a prefix and ends in an underscore, since the level number is appended to it;
    // without the underscore, level 12 would read "event_level12".
    EXPECT_EQ(std::string(STAT_EVENT_ID.EVENT_LEVEL) + std::to_string(12), "event_level_12");
}

// The art build writes sounds and layouts at these names; a key spelled differently would play silence.
TEST(GameConstants, SoundAndLayoutPathsFollowTheirKeys) {
    // The path is rebuilt from the key: MENU_BG becomes "res/sound/menu_bg.wav".
    for (const auto& e : SOUNDS)
        EXPECT_EQ(e.value, "res/sound/" + lower(e.key) + ".wav") << e.key;
    for (const auto& e : LAYOUTS)
        EXPECT_EQ(e.value, "res/ui/" + lower(e.key) + ".json") << e.key;
    EXPECT_STREQ(GAME_FNT.SHISHANG_FNT, "res/fonts/shishang.fnt");
    EXPECT_STREQ(GAME_FNT.SS_FNT, "res/fonts/ss.fnt");
}

// Settings keys live in one store: a clash would let one value overwrite another.
TEST(GameConstants, SettingsKeysAreDistinctFromEveryOtherStoredKey) {
    // Some keys come from GAME_KEY and the others are written as literals, so the compiler cannot
    // notice a clash between them. A new stored key belongs in this list.
    const std::vector<std::string_view> keys = {
        GAME_KEY.ENERGY_NUM,
        GAME_KEY.DIAMOND_NUM,
        GAME_KEY.COINS_NUM,
        GAME_KEY.FIRST_LOTTERY,
        "FirstIn",
        "IsAudioInit",
        "IsBgm",
        "IsSound",
        "GuideProgress",
        "FightingGuide",
        "ProtectTip",
        "BombTip",
        "BaoZouTip",
    };
    // A set drops duplicates by content, so a clash makes it smaller than the vector. The failure
    // shows just the two sizes, not which keys collide.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(IconTables, CoverEveryIdWithADistinctFrame) {
    struct Table {
        const char* name;
        int size;
        // A std::function hides the type of the icon table behind one signature, so that all
        // tables fit into one vector.
        std::function<const char*(int)> at;
        int expectedIds;
    };
    // The returned lambda holds a reference to the table, not a copy, so the table must outlive
    // it.
    auto wrap = [](const auto& table) { return [&table](int id) { return table.at(id); }; };
    // The last column is the number of ids, which run from 1 up to and including it.
    const std::vector<Table> tables = {
        {"EQUIMENT_PLANE_IMG", EQUIMENT_PLANE_IMG.size(), wrap(EQUIMENT_PLANE_IMG), 4},
        {"EQUIMENT_WEAPON_IMG", EQUIMENT_WEAPON_IMG.size(), wrap(EQUIMENT_WEAPON_IMG), 4},
        {"EQUIMENT_WINGMAN_IMG", EQUIMENT_WINGMAN_IMG.size(), wrap(EQUIMENT_WINGMAN_IMG), 4},
        {"EQUIMENT_ARMOR_IMG", EQUIMENT_ARMOR_IMG.size(), wrap(EQUIMENT_ARMOR_IMG), 4},
        {"N_EQUIMENT_QUARITY_IMG", N_EQUIMENT_QUARITY_IMG.size(), wrap(N_EQUIMENT_QUARITY_IMG), 5},
        {"PROPS_MATERIAL_IMG", PROPS_MATERIAL_IMG.size(), wrap(PROPS_MATERIAL_IMG), 3},
        {"PROPS_RESOUCE_IMG", PROPS_RESOUCE_IMG.size(), wrap(PROPS_RESOUCE_IMG), 3},
    };
    // Shared by all tables, so a frame used in two different tables fails just like one repeated
    // within a table.
    std::set<std::string> frames;
    for (const auto& t : tables) {
        // The size is checked on its own and the loop below runs to the expected count, so a table
        // that is too short also reports each id it fails to cover.
        EXPECT_EQ(t.size, t.expectedIds) << t.name;
        for (int id = 1; id <= t.expectedIds; ++id) {
            std::string frame = t.at(id);
            EXPECT_TRUE(frame.ends_with(".png")) << t.name << "[" << id << "] = " << frame;
            // insert returns false in second when the frame was already there.
            EXPECT_TRUE(frames.insert(frame).second) << t.name << "[" << id << "] repeats " << frame;
        }
    }
}

TEST(IconTables, IdOutsideTheTableGivesNoFrameAndSaysSo) {
    // One id just below the first, one negative, and one just past the five quality frames.
    for (int id : {0, -1, 6}) {
        testing::internal::CaptureStdout();
        // The result is an empty string and not a null pointer; EXPECT_STREQ tells the two apart.
        EXPECT_STREQ(N_EQUIMENT_QUARITY_IMG.at(id), "") << id;
        std::string said = testing::internal::GetCapturedStdout();
        // The console line must name both the table and the id, so that a bad row can be traced
        // from the output alone.
        EXPECT_NE(said.find("N_EQUIMENT_QUARITY_IMG"), std::string::npos) << said;
        EXPECT_NE(said.find(std::to_string(id)), std::string::npos) << said;
    }
    // The counterpart: the last id of a table, 3 here, is still inside and must print nothing.
    testing::internal::CaptureStdout();
    EXPECT_STREQ(PROPS_RESOUCE_IMG.at(3), "icon_material_blueprint.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The icons are drawn by the art build into the item atlas; a frame name that drifted on either side would
// show an empty frame on every item screen.
TEST(IconTables, EveryFrameIsInTheItemAtlas) {
    engine::FileUtils files;
    files.setSearchPaths({std::string(HALVORINTH_GEN_DIR) + "/"});
    const std::string path = files.fullPath(GAME_IMAGE.PROPS_FILE);
    // Missing art fails the test instead of skipping it, so the art build has to run first.
    ASSERT_FALSE(path.empty()) << GAME_IMAGE.PROPS_FILE << " was not generated under " << HALVORINTH_GEN_DIR;
    const auto plist = engine::FileUtils::readFile(path);
    ASSERT_TRUE(plist.has_value()) << path;
    std::vector<std::string> frames;
    // Takes any table with size() and at(). Ids start at 1, so the loop includes size() itself.
    auto add = [&frames](const auto& table) {
        for (int id = 1; id <= table.size(); ++id)
            frames.emplace_back(table.at(id));
    };
    add(EQUIMENT_PLANE_IMG);
    add(EQUIMENT_WEAPON_IMG);
    add(EQUIMENT_WINGMAN_IMG);
    add(EQUIMENT_ARMOR_IMG);
    add(N_EQUIMENT_QUARITY_IMG);
    add(PROPS_MATERIAL_IMG);
    add(PROPS_RESOUCE_IMG);
    // Searches the text of the atlas without parsing it. The surrounding key tags force a match on
    // the whole name, so a frame whose name merely contains this one does not count.
    for (const auto& frame : frames)
        EXPECT_NE(plist->find("<key>" + frame + "</key>"), std::string::npos)
            << frame << " is not in " << path;
}

// Every catalogue row must find its picture and its quality frame: a row outside a table would show an
// empty frame (after a console line) on every screen that lists it.
TEST(IconTables, EveryCatalogueRowFindsItsPictures) {
    for (const auto& [id, row] : PEquip) {
        // Starts as false, so a row whose kind matches none of the cases below fails as well.
        bool has = false;
        // icontype has no meaning by itself: the same number selects a different picture in each
        // kind's table. The quality frame is shared by all kinds and is checked after the switch.
        switch (row.kind) {
        case KIND_BODY:
            has = EQUIMENT_PLANE_IMG.has(row.icontype);
            break;
        case KIND_WEAPON:
            has = EQUIMENT_WEAPON_IMG.has(row.icontype);
            break;
        case KIND_WINGMAN:
            has = EQUIMENT_WINGMAN_IMG.has(row.icontype);
            break;
        case KIND_ARMOR:
            has = EQUIMENT_ARMOR_IMG.has(row.icontype);
            break;
        }
        EXPECT_TRUE(has) << "equipment " << id << " kind " << row.kind << " icontype " << row.icontype;
        EXPECT_TRUE(N_EQUIMENT_QUARITY_IMG.has(row.quality))
            << "equipment " << id << " quality " << row.quality;
    }
    for (const auto& [id, row] : PropConf) {
        EXPECT_TRUE(N_EQUIMENT_QUARITY_IMG.has(row.quality)) << "item " << id << " quality " << row.quality;
        // The skip comes after the quality check, so items above 30 still need a valid quality
        // frame.
        if (id > 30) continue; // the bomb and the shield have pictures of their own
        // type is optional and is dereferenced below, so a row without one has to stop the test
        // here.
        ASSERT_TRUE(row.type.has_value()) << "item " << id;
        // Materials (1-15) read PROPS_RESOUCE_IMG, resources (16-30) PROPS_MATERIAL_IMG.
        EXPECT_TRUE(id <= 15 ? PROPS_RESOUCE_IMG.has(*row.type) : PROPS_MATERIAL_IMG.has(*row.type))
            << "item " << id << " type " << *row.type;
    }
}
