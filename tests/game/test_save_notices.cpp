// The player is told when the record cannot be kept: a trade whose save fails shows that nothing was
// bought and why, and a save that cannot be read is said on the first home screen.
#include "RewardTestEnv.h"

#include "app/layers/LotteryLayer.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "engine/UserSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

namespace {

// Texts compared without their line breaks and spaces (the notice wraps its message).
std::string squeezed(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
    return s;
}

class SaveNoticeTest : public RewardTest {
  public:
    // What the trades below press, open to them.
    void pressBarButton(const std::string& path) {
        pressBar(path);
        game.step(5);
    }
    engine::Node* named(const std::string& name) const { return game.findByName(name); }
    void pressRow(engine::Node* overlay, std::size_t index, const char* button) {
        auto r = rows(overlay);
        ASSERT_LT(index, r.size());
        scrollIntoView(r[index]);
        tapNode(engine::ui::seekWidgetByName(r[index], button));
        game.step(5);
    }
    void pressWidget(engine::Node* root, const char* name) {
        ASSERT_NE(root, nullptr) << name;
        tapNode(engine::ui::seekWidgetByName(root, name));
        game.step(5);
    }
    void stepFrames(int n) { game.step(n); }

  protected:
    std::vector<engine::Node*> notices() const {
        std::vector<engine::Node*> out;
        for (auto& c : game.scene()->getChildren())
            if (c->getName() == SaveNotices::NODE_NAME) out.push_back(c.get());
        return out;
    }
    static bool says(engine::Node* notice, const char* text) {
        for (const std::string& t : textsUnder(notice))
            if (squeezed(t) == squeezed(text)) return true;
        return false;
    }
    // From now on every save of the record fails: a rename over a folder cannot succeed.
    static void breakTheSaveFile() {
        std::filesystem::remove(dataUser::savePath());
        std::filesystem::create_directories(dataUser::savePath() + "/inside");
    }
    struct Purse {
        int diamond, coins, energy;
        std::size_t items;
        bool operator==(const Purse&) const = default;
    };
    static Purse purse() {
        const UserData& u = dataUser::user_data();
        return {u.diamond, u.coins, u.energy,
                u.depot.equipment.size() + u.depot.resource.size() + u.depot.material.size()};
    }
};

struct TradeCase {
    const char* name;
    // Opens the screen and presses what trades; the record is set up for a trade that would succeed.
    std::function<void(SaveNoticeTest&)> trade;
};

class FailedTrade : public SaveNoticeTest, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(FailedTrade, ShowsThatNothingWasBoughtAndCostsNothing) {
    setCurrencies(100, 5000, 100000);
    UserData& u = dataUser::user_data();
    // A claimable first-chain row: levels 5 and 6 won.
    while (u.levels.count() < 6)
        u.levels.append({});
    u.levels.find(5)->star = 1;
    u.levels.find(6)->star = 2;
    u.task.task1 = 5;
    ASSERT_TRUE(writePlayerData2File());
    const Purse before = purse();
    breakTheSaveFile();

    GetParam().trade(*this);

    EXPECT_EQ(purse(), before) << GetParam().name;
    auto shown = notices();
    ASSERT_EQ(shown.size(), 1u) << GetParam().name;
    EXPECT_TRUE(says(shown[0], SaveNotices::NOT_SAVED_TEXT)) << GetParam().name;
    EXPECT_TRUE(toasts().empty()) << GetParam().name << ": a toast spoke of a success";
    shot(std::string("not-saved-") + GetParam().name);
    // Its one button closes it, once the guard against a double tap is past.
    game.step(30);
    tapNode(engine::ui::seekWidgetByName(shown[0], "Button_1"));
    game.step(30);
    EXPECT_TRUE(notices().empty()) << GetParam().name;
}

const TradeCase TRADE_CASES[] = {
    {"Shop",
     [](SaveNoticeTest& t) {
         t.pressBarButton("bar_btn/btn_shop");
         t.pressRow(t.named(ShopLayer::NODE_NAME), 0, ShopLayer::BUY_BUTTON);
     }},
    {"CoinExchange",
     [](SaveNoticeTest& t) {
         engine::NodePtr exchange = MyApp::pay("payCoins");
         t.stepFrames(30); // past the exchange's guard against a double tap
         t.pressRow(exchange.get(), 0, "Button_1");
     }},
    {"TaskClaim",
     [](SaveNoticeTest& t) {
         t.pressBarButton("bar_btn/btn_task");
         t.pressRow(t.named(TaskLayer::NODE_NAME), 0, "Button_1");
     }},
    {"Lottery",
     [](SaveNoticeTest& t) {
         MyApp::enterLotteryScene();
         t.stepFrames(2);
         t.pressWidget(t.named(LotteryLayer::NODE_NAME), "Button_1");
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, FailedTrade, ::testing::ValuesIn(TRADE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that is there but cannot be read: the first home screen says that this run will not be saved,
// once; the file stays as it was.
TEST(UnreadableSave, TheFirstHomeScreenSaysItOnceWithOneButton) {
    GameHarness game;
    engine::services().settings->setBool("FirstIn", false);
    std::filesystem::create_directories(dataUser::savePath() + "/inside");
    dataUser::load();
    ASSERT_FALSE(dataUser::unsavedReason().empty());
    if (!GuideProgress::isSet()) GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene();
    game.step(30);
    auto noticeOnScreen = [&]() -> engine::Node* {
        for (auto& c : game.scene()->getChildren())
            if (c->getName() == SaveNotices::NODE_NAME) return c.get();
        return nullptr;
    };
    engine::Node* notice = noticeOnScreen();
    ASSERT_NE(notice, nullptr);
    bool said = false;
    for (const std::string& t : textsUnder(notice))
        said = said || squeezed(t) == squeezed(SaveNotices::UNREADABLE_SAVE_TEXT);
    EXPECT_TRUE(said);
    EXPECT_TRUE(game.screenshot(testing::TempDir() + "/unreadable-save.png"));
    engine::Node* ok = engine::ui::seekWidgetByName(notice, "Button_1");
    ASSERT_NE(ok, nullptr);
    const engine::Vec2 p =
        ok->convertToWorldSpace({ok->getContentSize().width / 2, ok->getContentSize().height / 2});
    game.tap(p.x, p.y);
    game.step(30);
    EXPECT_EQ(noticeOnScreen(), nullptr);
    // Back home later in the run: said once is enough.
    MyApp::enterIndexScene();
    game.step(30);
    EXPECT_EQ(noticeOnScreen(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(dataUser::savePath() + "/inside"));

    // A record that saves as usual gets no notice.
    std::filesystem::remove_all(dataUser::savePath());
    dataUser::load();
    MyApp::resetForTests();
    MyApp::enterIndexScene();
    game.step(30);
    EXPECT_EQ(noticeOnScreen(), nullptr);
}

} // namespace
