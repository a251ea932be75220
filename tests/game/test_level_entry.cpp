// The road from the splash to a battle, and the level info's checks before a start: energy, the daily
// limit, the power question and a full depot.
#include "HomeTestEnv.h"

#include "app/ScreenRegistry.h"
#include "app/layers/DepotLayer.h"
#include "app/layers/EquipmentCard.h"
#include "app/layers/LevelInfoUI.h"
#include "app/layers/MapLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/sprites/Player.h"
#include "app/tables/UserRecordRepair.h"
#include "app/tables/UserRecordStore.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "display.h"
#include "engine/BitmapFont.h"
#include "engine/TextureCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include <algorithm>
#include <filesystem>

namespace {

engine::Vec2 worldCentre(engine::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

class LevelEntryTest : public HomeTest {
  protected:
    engine::Node* info() const { return game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG); }
    engine::ui::Widget* infoWidget(const std::string& name) const {
        return info() ? engine::ui::seekWidget<engine::ui::Widget>(info(), "Panel_1/Panel_2/" + name)
                      : nullptr;
    }
    std::string infoText(const std::string& name) const {
        auto* t = dynamic_cast<engine::ui::Text*>(infoWidget(name));
        return t ? t->getString() : "<missing>";
    }
    // The home scene with the map as its content. The record is set after the home scene's top bar has
    // run its energy regeneration and daily reset.
    void enterMap(const std::function<void()>& setUp = {}) {
        enterHome();
        if (setUp) setUp();
        game.step(20); // past the scene's fade, which takes no touch
        // The home screen's own step is not under test: its overlays go as if followed.
        game.scene()->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
        game.scene()->removeChildByTag(TextGuideLayer::TAG_HOME_TEXT);
        MyApp::enterMapScene();
        game.step(2);
    }
    void openLevel(int level) {
        engine::Node* map = game.scene()->getChildByTag(IndexScene::TAG_CONTENT);
        ASSERT_NE(map, nullptr);
        engine::Node* node = game.findByName("level" + std::to_string(level));
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = worldCentre(node);
        game.tap(p.x, p.y);
        game.step(30);
        ASSERT_NE(info(), nullptr) << "no level info for level " << level;
    }
    void pressStart() {
        auto* start = infoWidget("Button_2");
        ASSERT_NE(start, nullptr);
        const engine::Vec2 p = worldCentre(start);
        game.tap(p.x, p.y);
        game.step(2);
    }
    static double power() { return getPlayerPower(equippedLoadout()); }
    // Dialogs the home scene holds besides its own screens.
    int dialogsOnHome() const {
        int n = 0;
        for (auto& c : game.scene()->getChildren())
            n += c->getTag() == -1 && c->getName().empty() && c->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelEntryTest, ANewPlayerGoesFromTheSplashThroughTheTutorialToTheBattleOfLevel1) {
    game.start();
    game.step(200);
    game.tap(320, 400); // past the splash
    game.step(60);
    ASSERT_EQ(game.sceneName(), "IndexScene");
    // The text box, then the pointer over start.
    ASSERT_NE(game.scene()->getChildByTag(TextGuideLayer::TAG_HOME_TEXT), nullptr);
    game.tap(320, 300);
    game.step(2);
    auto* pointer = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER));
    ASSERT_NE(pointer, nullptr);
    auto* start = game.findByName("btn_start");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(pointer->holeRect().midX(), worldCentre(start).x);
    game.tap(worldCentre(start).x, worldCentre(start).y);
    game.step(2);
    // The map, with its own pointer over level 1.
    ASSERT_NE(game.findByName("MapLayer"), nullptr);
    pointer = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER));
    ASSERT_NE(pointer, nullptr);
    EXPECT_FLOAT_EQ(pointer->holeRect().midX(), 500);
    EXPECT_FLOAT_EQ(pointer->holeRect().midY(), 198);
    const int energy = dataUser::getEnergy();
    openLevel(1);
    EXPECT_EQ(infoText("Label_21_0"), "10/10");
    // Its pointer now covers start, the only control left.
    pointer = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER));
    ASSERT_NE(pointer, nullptr);
    EXPECT_FLOAT_EQ(pointer->holeRect().midX(), worldCentre(infoWidget("Button_2")).x);
    const engine::Vec2 startAt = worldCentre(infoWidget("Button_2"));
    pressStart();
    EXPECT_EQ(dataUser::getEnergy(), energy);
    dataUser::load(); // the entry is in the file
    ASSERT_TRUE(dataUser::getLevels().has(1));
    EXPECT_EQ(dataUser::getLevels().find(1)->star, 0);
    EXPECT_EQ(dataUser::getLevels().find(1)->time, 0);
    // A second press during the fade does nothing more.
    game.tap(startAt.x, startAt.y);
    game.step(40);
    EXPECT_EQ(game.sceneName(), "LoadingScene");
    for (int i = 0; i < 1200 && game.sceneName() != "MainScene"; ++i)
        game.step();
    EXPECT_EQ(game.sceneName(), "MainScene");
    EXPECT_NE(game.findByName("MainLayer"), nullptr);
}

struct CheckCase {
    const char* name;
    int energyLessCost; // energy - the level's cost
    int winsToday;      // -1: the level has no entry yet
    bool weakPlane;     // play the first level whose enemy power is above the plane's
    bool depotFull;
    const char* dialog; // the message of the dialog that opens, "" for none
    bool infoStays;     // still a child of the home scene
    bool infoVisible;
    bool battle;
};

const CheckCase CHECKS[] = {
    {"EnergyShort", -1, -1, false, false, GAME_MSG_TEXT.TEXT_1, false, false, false},
    {"EnergyExact", 0, -1, false, false, "", true, true, true},
    {"DailyLimitReached", 5, 10, false, false, GAME_MSG_TEXT.TEXT_3, true, true, false},
    {"EditedPastTheLimit", 5, 14, false, false, GAME_MSG_TEXT.TEXT_3, true, true, false},
    {"PowerLower", 5, 0, true, false, GAME_MSG_TEXT.TEXT_5, true, false, false},
    {"PowerNotLower", 5, 3, false, false, "", true, true, true},
    {"DepotFull", 5, 0, false, true, GAME_MSG_TEXT.TEXT_4, false, false, false},
};

class LevelInfoChecks : public LevelEntryTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(LevelInfoChecks, EachRefusalOpensItsDialogAndLeavesTheInfoAsItShould) {
    const CheckCase& c = GetParam();
    // A tutorial pointer over start must go with any refusal. The map points at level 1 or 2 in that step,
    // so the weak plane's later level is played without it.
    GuideProgress::store(c.weakPlane ? GuideProgress::DONE : 3);
    int level = 1;
    int battles = 0;
    registerScreen(ScreenId::LoadingLayer, [&](const ScreenArgs&) {
        ++battles;
        return engine::Layer::create();
    });
    LevelInfo row;
    enterMap([&] {
        if (c.weakPlane) {
            while (dataLevel::getLevelInfo(level)->enemyPower <= power())
                ++level;
            for (int i = 1; i < level; ++i)
                dataUser::getLevels().append(LevelProgress{3, 0, 1, std::nullopt});
        }
        row = *dataLevel::getLevelInfo(level);
        setCurrencies(row.engine + c.energyLessCost, 0, 0);
        if (c.winsToday >= 0)
            dataUser::insertLevel(level, LevelProgress{0, c.winsToday, c.winsToday, std::nullopt});
        if (c.depotFull) {
            dataUser::user_data().depotCapacity = 30;
            for (int i = 0; i < 100 && dataUser::getPropCount() < dataUser::getDepotMaxCapacity(); ++i)
                dataUser::gift_addEquipment(1);
        }
        saveData();
    });
    if (!c.weakPlane) {
        ASSERT_LE(row.enemyPower, power());
    }
    if (c.depotFull) {
        ASSERT_EQ(dataUser::getPropCount(), dataUser::getDepotMaxCapacity());
    }
    openLevel(level);
    engine::Node* dialog = info();
    // A refusal may remove the dialog, and the node with it.
    std::weak_ptr<engine::Node> dialogRef = dialog->shared_from_this();
    ASSERT_EQ(game.findByName("LevelInfo"), dialog);
    if (c.weakPlane) {
        // The enemy power pulses from white towards red.
        game.step(10);
        EXPECT_LT(infoWidget("Label_21_0_1")->getColor().g, 255);
    } else {
        EXPECT_EQ(infoWidget("Label_21_0_1")->getColor().g, 255);
    }
    if (level == 1 && c.winsToday > 0) {
        EXPECT_EQ(infoText("Label_21_0"), std::to_string(std::max(0, row.timeLimit - c.winsToday)) + "/" +
                                              std::to_string(row.timeLimit));
    }
    pressStart();
    game.step(30);
    EXPECT_EQ(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    ASSERT_TRUE(dataUser::getLevels().has(level)); // the entry is made whatever follows
    if (*c.dialog) {
        EXPECT_TRUE(showsText(game.scene(), c.dialog)) << c.dialog;
    }
    for (const char* other :
         {GAME_MSG_TEXT.TEXT_1, GAME_MSG_TEXT.TEXT_3, GAME_MSG_TEXT.TEXT_5, GAME_MSG_TEXT.TEXT_4})
        if (std::string(other) != c.dialog) {
            EXPECT_FALSE(showsText(game.scene(), other)) << other;
        }
    game.step(60);
    if (c.battle) {
        EXPECT_EQ(game.sceneName(), "LoadingScene");
    } else {
        auto left = dialogRef.lock();
        const bool stays = left && left->getParent() == game.scene();
        EXPECT_EQ(stays, c.infoStays);
        if (stays) {
            EXPECT_EQ(left->isVisible(), c.infoVisible);
        }
    }
    EXPECT_EQ(battles, c.battle ? 1 : 0);
    EXPECT_EQ(dataUser::getEnergy(), row.engine + c.energyLessCost); // nothing is spent before a win
}

INSTANTIATE_TEST_SUITE_P(Table, LevelInfoChecks, ::testing::ValuesIn(CHECKS),
                         [](const auto& i) { return std::string(i.param.name); });

// A depot at its capacity, saved and started again, is reached in play: the start of a level opens the
// depot-full dialog, which leads to the depot, whose sale frees a place, and to the expansion; the
// player's capacity survives every start.
TEST_F(LevelEntryTest, ADepotAtItsCapacityIsReachedInPlayWithItsSaleAndExpansion) {
    UserData& u = dataUser::user_data();
    u.depot = {};
    u.depotCapacity = 3;
    dataUser::gift_addEquipment(1);
    dataUser::gift_addEquipment(2);
    dataUser::gift_addResource(16);
    u.levels.clear();
    ASSERT_TRUE(writePlayerData2File());
    dataUser::load();
    ASSERT_EQ(dataUser::getDepotMaxCapacity(), 3) << "the player's capacity is not raised at start";
    GuideProgress::store(GuideProgress::DONE);
    enterMap([] { setCurrencies(100, 20000, 0); });

    // A node of the home scene that shows `text`, and a widget of it by name.
    const auto button = [&](const std::string& text, const char* name) -> engine::Node* {
        for (const auto& child : game.scene()->getChildren())
            if (showsText(child.get(), text)) return engine::ui::seekWidgetByName(child.get(), name);
        return nullptr;
    };
    const auto press = [&](engine::Node* node) {
        tapNode(node);
        game.step(30);
    };
    openLevel(1);
    pressStart();
    game.step(30);
    engine::Node* toDepot = button(GAME_MSG_TEXT.TEXT_4, "Button_2");
    ASSERT_NE(toDepot, nullptr) << "the depot-full dialog";
    press(toDepot);
    engine::Node* depot = game.findByName(DepotLayer::NODE_NAME);
    ASSERT_NE(depot, nullptr);
    EXPECT_TRUE(showsText(depot, "3/3"));
    auto* list = dynamic_cast<engine::ui::ListView*>(engine::ui::seekWidgetByName(depot, "ListView_1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    press(engine::ui::seekWidgetByName(list->getItems()[0].get(), CARD_CHECK));
    press(engine::ui::seekWidgetByName(depot, "Button_2"));
    press(engine::ui::seekWidgetByName(depot->getChildren().back().get(), "Button_3_0"));
    EXPECT_TRUE(showsText(depot, "2/3"));
    EXPECT_EQ(dataUser::getPropCount(), 2);
    press(engine::ui::seekWidgetByName(depot, "Button_8"));
    EXPECT_EQ(game.findByName(DepotLayer::NODE_NAME), nullptr);

    // Full again: this time the dialog's expansion, bought with diamonds.
    dataUser::gift_addResource(17);
    ASSERT_TRUE(writePlayerData2File());
    openLevel(1);
    pressStart();
    game.step(30);
    engine::Node* expand = button(GAME_MSG_TEXT.TEXT_4, "Button_3");
    ASSERT_NE(expand, nullptr);
    press(expand);
    engine::Node* buy = button(GAME_MSG_TEXT.TEXT_34, "Button_3");
    ASSERT_NE(buy, nullptr) << "the expansion offer";
    const int diamonds = dataUser::getDiamond();
    press(buy);
    EXPECT_EQ(dataUser::getDepotMaxCapacity(), 13);
    EXPECT_LT(dataUser::getDiamond(), diamonds);
    dataUser::load();
    EXPECT_EQ(dataUser::getDepotMaxCapacity(), 13);
    EXPECT_EQ(dataUser::getPropCount(), 3);
}

// A saved capacity is the player's, also one below the item count (a win's drops go into a full depot);
// only a negative one is damage, and rises to the count.
TEST(DepotCapacityRepair, KeepsTheSavedCapacityDownToTheItemCount) {
    engine::installTestServices();
    const engine::DateTime now = engine::services().clock->now();
    struct Case {
        int capacity, items, after;
    };
    for (const Case c : {Case{1000000000, 2, 1000000000}, Case{30, 2, 30}, Case{2, 2, 2}, Case{1, 2, 1},
                         Case{-1, 2, 2}, Case{-5, 0, 0}, Case{0, 0, 0}}) {
        UserData d = dataUser::detail::makeTemplate();
        d.depotCapacity = c.capacity;
        for (int i = 0; i < c.items; ++i)
            d.depot.resource["r" + std::to_string(i)] = {"r" + std::to_string(i), 16};
        std::vector<std::string> repairs;
        repairUserData(d, now, repairs);
        EXPECT_EQ(d.depotCapacity, c.after) << c.capacity;
        EXPECT_EQ(repairs.size(), c.capacity == c.after ? 0u : 1u) << c.capacity;
    }
}

TEST_F(LevelEntryTest, ConfirmingThePowerQuestionGoesOnOnceAndALaterStartDoesNothing) {
    int level = 1;
    while (dataLevel::getLevelInfo(level)->enemyPower <= power())
        ++level;
    for (int i = 1; i < level; ++i)
        dataUser::getLevels().append(LevelProgress{3, 0, 1, std::nullopt});
    saveData();
    int battles = 0;
    registerScreen(ScreenId::LoadingLayer, [&](const ScreenArgs&) {
        ++battles;
        return engine::Layer::create();
    });
    enterMap();
    openLevel(level);
    pressStart();
    game.step(30);
    ASSERT_TRUE(showsText(game.scene(), GAME_MSG_TEXT.TEXT_5));
    // The question's "fight anyway" is its confirm button.
    engine::Node* question = nullptr;
    for (auto& c : game.scene()->getChildren())
        if (showsText(c.get(), GAME_MSG_TEXT.TEXT_5)) question = c.get();
    ASSERT_NE(question, nullptr);
    auto* fight = engine::ui::seekWidget<engine::ui::Widget>(question, "Button_3");
    ASSERT_NE(fight, nullptr);
    EXPECT_FALSE(info()->isVisible()); // it stepped aside for the question
    game.tap(worldCentre(fight).x, worldCentre(fight).y);
    game.step(60);
    EXPECT_EQ(battles, 1);
}

// Each way out of the power question leaves the level info hidden behind; a tap on another level must
// still open that level's info.
enum class Exit { CloseButton, PlaneScreenThenHomeThenMap };

struct QuestionExit {
    const char* name;
    Exit exit;
};
void PrintTo(const QuestionExit& c, std::ostream* out) {
    *out << c.name;
}

class PowerQuestionExits : public LevelEntryTest, public ::testing::WithParamInterface<QuestionExit> {
  protected:
    void tapWidget(engine::Node* root, const std::string& name) {
        auto* w = engine::ui::seekWidget<engine::ui::Widget>(root, name);
        ASSERT_NE(w, nullptr) << name;
        game.tap(worldCentre(w).x, worldCentre(w).y);
        game.step(30);
    }
    void leave(engine::Node* question) {
        switch (GetParam().exit) {
        case Exit::CloseButton:
            tapWidget(question, "Button_1");
            break;
        case Exit::PlaneScreenThenHomeThenMap:
            tapWidget(question, "Button_2");
            ASSERT_NE(game.findByName("PlaneLayer"), nullptr);
            MyApp::enterIndexLayer();
            game.step(2);
            MyApp::enterMapScene();
            game.step(2);
            break;
        }
    }
    int visibleLevelDialogs() const {
        int n = 0;
        for (auto& c : game.scene()->getChildren())
            n += c->getTag() == MapLayer::TAG_LEVEL_DIALOG && c->isVisible() ? 1 : 0;
        return n;
    }
};

const QuestionExit QUESTION_EXITS[] = {
    {"CloseButton", Exit::CloseButton},
    {"PlaneScreenThenHomeThenMap", Exit::PlaneScreenThenHomeThenMap},
};

TEST_P(PowerQuestionExits, AnotherLevelOpensAfterTheQuestionHasGone) {
    int level = 1;
    while (dataLevel::getLevelInfo(level)->enemyPower <= power())
        ++level;
    ASSERT_GT(level, 1);
    for (int i = 1; i < level; ++i)
        dataUser::getLevels().append(LevelProgress{3, 0, 1, std::nullopt});
    saveData();
    enterMap();
    openLevel(level);
    pressStart();
    game.step(30);
    engine::Node* question = nullptr;
    for (auto& c : game.scene()->getChildren())
        if (showsText(c.get(), GAME_MSG_TEXT.TEXT_5)) question = c.get();
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(visibleLevelDialogs(), 0) << "the level info steps aside for the question";
    leave(question);
    ASSERT_FALSE(showsText(game.scene(), GAME_MSG_TEXT.TEXT_5)) << "the question is still open";

    engine::Node* other = game.findByName("level1");
    ASSERT_NE(other, nullptr);
    game.tap(worldCentre(other).x, worldCentre(other).y);
    game.step(30);
    EXPECT_EQ(visibleLevelDialogs(), 1);
    ASSERT_NE(game.findByName("LevelInfo"), nullptr);
    EXPECT_TRUE(game.findByName("LevelInfo")->isVisibleInTree());
}

INSTANTIATE_TEST_SUITE_P(Table, PowerQuestionExits, ::testing::ValuesIn(QUESTION_EXITS),
                         [](const auto& i) { return std::string(i.param.name); });

struct DropCase {
    const char* name;
    std::vector<int> ids;
};

TEST(LevelInfoDrops, FirstOfEachIdAtMostFourHighestQualityFirst) {
    for (int level = 1; level <= dataLevel::getLevelCnt(); ++level) {
        const std::vector<int> shown = LevelInfoUI::shownDrops(level);
        ASSERT_LE(shown.size(), 4u) << level;
        std::vector<int> firsts;
        const LevelInfo row = *dataLevel::getLevelInfo(level);
        for (const LevelProp& p : row.prop)
            if (std::find(firsts.begin(), firsts.end(), p.propID) == firsts.end()) firsts.push_back(p.propID);
        firsts.resize(std::min<std::size_t>(firsts.size(), 4));
        std::vector<int> sortedShown = shown, sortedFirsts = firsts;
        std::sort(sortedShown.begin(), sortedShown.end());
        std::sort(sortedFirsts.begin(), sortedFirsts.end());
        EXPECT_EQ(sortedShown, sortedFirsts) << level;
        auto quality = [](int id) {
            return id > 30 ? dataProp::getPlayerEquip(id - 30)->quality : dataProp::getProp(id)->quality;
        };
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GE(quality(shown[i - 1]), quality(shown[i])) << level;
    }
}

TEST(LevelInfoBoss, ThePreviewScaleFollowsTheBossNumber) {
    const std::pair<int, float> cases[] = {
        {100001, 0.6f}, {200003, 0.8f}, {300001, 0.6f}, {400002, 0.6f}, {500001, 0.7f}};
    for (auto [id, scale] : cases)
        EXPECT_FLOAT_EQ(LevelInfoUI::bossPreviewScale(id), scale) << id;
}

TEST_F(LevelEntryTest, TheMapLoadsNoPictureBeyondThoseDecodedAhead) {
    // A returning player's map: cleared levels show their numbers.
    for (int i = 1; i < 4; ++i)
        dataUser::getLevels().append(LevelProgress{2, 0, 1, std::nullopt});
    dataUser::setIsFirstPass(false);
    saveData();
    engine::BitmapFont::clearCache();
    enterHome();
    game.step(20);
    auto& textures = engine::TextureCache::instance();
    std::size_t notYetLoaded = 0;
    for (const std::string& p : MapLayer::pictures())
        if (!textures.getTextureForKey(p)) {
            EXPECT_TRUE(textures.isPreloading(p)) << p;
            ++notYetLoaded;
        }
    const std::size_t before = textures.size();
    MyApp::enterMapScene();
    game.step(2);
    for (const std::string& p : MapLayer::pictures())
        EXPECT_TRUE(textures.getTextureForKey(p)) << p;
    EXPECT_EQ(textures.size(), before + notYetLoaded) << "the map loaded a picture it does not list";
}

TEST_F(LevelEntryTest, TheMapDecodesAheadWhatTheNextBossLevelsDialogLoads) {
    int boss = 1;
    while (!dataLevel::getLevelInfo(boss)->bossTexture)
        ++boss;
    EXPECT_TRUE(LevelInfoUI::previewPictures(boss - 1).empty()) << "level " << boss - 1 << " has no boss";
    for (int i = 1; i < boss; ++i)
        dataUser::getLevels().append(LevelProgress{2, 0, 1, std::nullopt});
    dataUser::setIsFirstPass(false);
    saveData();
    enterMap();
    const std::vector<std::string> pictures = LevelInfoUI::previewPictures(boss);
    ASSERT_FALSE(pictures.empty());
    auto& textures = engine::TextureCache::instance();
    for (const std::string& p : pictures)
        EXPECT_TRUE(textures.isPreloading(p)) << p;
    openLevel(boss);
    ASSERT_EQ(game.findByName("BossLevelInfo"), info());
    // The dialog's own loads took every one of them.
    for (const std::string& p : pictures) {
        EXPECT_FALSE(textures.isPreloading(p)) << p;
        EXPECT_TRUE(textures.getTextureForKey(p)) << p;
    }
}

TEST_F(LevelEntryTest, ScreenshotsOfTheLevelInfoOfANormalAndOfABossLevel) {
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    for (int i = 1; i < 4; ++i)
        dataUser::getLevels().append(LevelProgress{2, 0, 1, std::nullopt});
    dataUser::setIsFirstPass(false);
    saveData();
    enterMap();
    openLevel(2);
    EXPECT_TRUE(game.screenshot(dir + "/level_info.png"));
    // Closed by its button, the dialog lets the next tap through to the map.
    const engine::Vec2 closeAt = worldCentre(infoWidget("Button_1"));
    game.tap(closeAt.x, closeAt.y);
    game.step(30);
    ASSERT_EQ(info(), nullptr);
    int boss = 1;
    while (!dataLevel::getLevelInfo(boss)->bossTexture)
        ++boss;
    ASSERT_LE(boss, 4);
    openLevel(boss);
    EXPECT_EQ(game.findByName("BossLevelInfo"), info());
    game.step(90);
    EXPECT_TRUE(game.screenshot(dir + "/level_info_boss.png"));
}

} // namespace
