// The player record at the edges of what the files may hold: a save reached through a link, fields of
// another version, currencies edited below 0 in the settings, and counts at the int limits.
#include "DepotTestItems.h"
#include "RecordTestEnv.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/tables/HangarTrades.h"
#include "app/tables/Trade.h"
#include "app/tables/UserRecordJson.h"
#include "app/tables/dataLevel.h"
#include "engine/FileUtils.h"

#include <climits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using nlohmann::json;

class RecordEdges : public RecordTest, public DepotTestItems {
  protected:
    void useSettingsFile() {
        engine::services().settings = std::make_unique<engine::JsonUserSettings>(dir_ + "UserDefault.json");
    }
    int copiesNamed(const std::string& part) const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            n += e.path().filename().string().find(part) != std::string::npos;
        return n;
    }
};

// A data5.dat that links elsewhere stays a link: every save goes to the file it names.
TEST_F(RecordEdges, ALinkedSaveIsWrittenThroughToItsTarget) {
    std::filesystem::create_directories(dir_ + "elsewhere");
    const std::string target = dir_ + "elsewhere/record.json";
    std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/save/valid.dat", target);
    std::filesystem::create_symlink("elsewhere/record.json", savePath());
    settings().setBool(FIRST_IN_KEY, false);
    dataUser::load();
    ASSERT_EQ(dataUser::getLevels().count(), 5);
    dataUser::increaseBoomNum(1);
    EXPECT_TRUE(std::filesystem::is_symlink(savePath()));
    std::ifstream in(target);
    EXPECT_EQ(json::parse(in)["boomNum"], 5);
    dataUser::load();
    EXPECT_EQ(dataUser::getBoomNum(), 5);
}

// Fields another version of the game wrote are kept through every save, wherever they sit; an item the
// game removes takes its own with it.
TEST_F(RecordEdges, FieldsTheGameDoesNotKnowAreKeptOnEverySave) {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/save/valid.dat");
    json saved = json::parse(in);
    saved["pets"] = {{"cat", 3}};
    saved["task"]["task61"] = 7;
    saved["prop"]["body"]["glow"] = "blue";
    saved["levels"][1]["bestTime"] = 41.5;
    saved["depot"]["equipment"]["e-1"]["note"] = "keep";
    saved["depot"]["equipment"]["e-2"]["note"] = "sold with it";
    saved["depot"]["vault"] = json::object();
    std::ofstream(savePath()) << saved.dump();
    settings().setBool(FIRST_IN_KEY, false);
    dataUser::load();
    EXPECT_EQ(copiesNamed(".repaired-"), 0) << "unknown fields are no damage";
    dataUser::sellEquipment("e-2");
    ASSERT_TRUE(dataUser::trade([](UserData& u) { u.diamond += 1; }));

    const json after = savedJson();
    EXPECT_EQ(after["pets"], saved["pets"]);
    EXPECT_EQ(after["task"]["task61"], 7);
    EXPECT_EQ(after["prop"]["body"]["glow"], "blue");
    EXPECT_EQ(after["levels"][1]["bestTime"], 41.5);
    EXPECT_EQ(after["depot"]["equipment"]["e-1"]["note"], "keep");
    EXPECT_FALSE(after["depot"]["equipment"].contains("e-2"));
    EXPECT_EQ(after["depot"]["vault"], json::object());
    // And the record itself reads back as the game wrote it.
    dataUser::load();
    EXPECT_EQ(encodeUserData(dataUser::user_data())["diamond"], after["diamond"]);
    EXPECT_EQ(savedJson()["pets"], saved["pets"]);
}

// Negative currencies in the settings come from an edit, never from play: each goes to 0, named on the
// console, with the settings file kept as it was, once.
TEST_F(RecordEdges, NegativeCurrenciesInTheSettingsAreRepairedOnce) {
    struct Case {
        const char* key;
        int UserData::*field;
    };
    for (const Case c :
         {Case{GAME_KEY.ENERGY_NUM, &UserData::energy}, Case{GAME_KEY.DIAMOND_NUM, &UserData::diamond},
          Case{GAME_KEY.COINS_NUM, &UserData::coins}}) {
        SCOPED_TRACE(c.key);
        SetUp();
        useSettingsFile();
        dataUser::load();
        ASSERT_TRUE(saveData());
        auto& s = *engine::services().settings;
        s.setInt(c.key, -182);
        ASSERT_TRUE(s.flush());
        useSettingsFile();
        testing::internal::CaptureStdout();
        dataUser::load();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rec().*c.field, 0);
        EXPECT_NE(out.find(std::string(c.key) + " -182 was below 0"), std::string::npos) << out;
        EXPECT_EQ(copiesNamed("UserDefault.json.repaired-"), 1);
        useSettingsFile();
        dataUser::load();
        EXPECT_EQ(rec().*c.field, 0);
        EXPECT_EQ(engine::services().settings->getInt(c.key, -1), 0);
        EXPECT_EQ(copiesNamed("UserDefault.json.repaired-"), 1) << "the repair sticks";
        TearDown();
    }
}

// Every currency and counter stops at the int limit instead of wrapping to a negative purse.
TEST_F(RecordEdges, CurrenciesAndCountersStopAtTheIntLimit) {
    struct Case {
        const char* name;
        std::function<void(UserData&)> setUp;
        std::function<bool()> run;
        std::function<int(const UserData&)> value;
    };
    const Case cases[] = {
        {"TaskClaimCoins",
         [](UserData& u) {
             u.coins = 2147483600;
             u.task.task45 = 1;
         },
         [] { return TaskLayer::claim(505).outcome == TaskLayer::Outcome::Paid; },
         [](const UserData& u) { return u.coins; }},
        {"CoinExchange",
         [](UserData& u) {
             u.coins = INT_MAX - 1;
             u.diamond = 1000;
         },
         [] {
             return BuyDiamondLayer::exchange(dataLevel::getCoinsConf()[0]) ==
                    BuyDiamondLayer::Exchange::Done;
         },
         [](const UserData& u) { return u.coins; }},
        {"SaleDiamonds",
         [](UserData& u) {
             u.diamond = INT_MAX - 1;
             addEquipment(1, 3);
         },
         [] {
             std::vector<std::string> all;
             for (const auto& [k, v] : rec().depot.equipment)
                 all.push_back(k);
             return hangar::sell(all, {}) == hangar::Outcome::Done;
         },
         [](const UserData& u) { return u.diamond; }},
        {"StrengthenDailyCounter",
         [](UserData& u) {
             u.coins = 100000;
             u.task.task41 = INT_MAX;
             addResource(16);
         },
         [] {
             std::vector<hangar::FeedCell> cells;
             for (const auto& [k, r] : rec().depot.resource)
                 cells.push_back({true, k, hangar::resourceExperience(r.id)});
             return hangar::strengthenPlain(rec().prop.body, cells) == hangar::Outcome::Done;
         },
         [](const UserData& u) { return u.task.task41; }},
        {"LotteryDrawCounter",
         [](UserData& u) {
             u.diamond = 100000;
             u.task.task45 = INT_MAX;
         },
         [] {
             LotteryLayer::Prize p;
             return LotteryLayer::draw(p) == LotteryLayer::Draw::Drawn;
         },
         [](const UserData& u) { return u.task.task45; }},
        {"BombCount", [](UserData& u) { u.boomNum = INT_MAX; },
         [] {
             dataUser::increaseBoomNum(1);
             return true;
         },
         [](const UserData& u) { return u.boomNum; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        settings().setBool(GAME_KEY.FIRST_LOTTERY, false);
        dataUser::load();
        c.setUp(rec());
        ASSERT_TRUE(saveData());
        ASSERT_TRUE(c.run());
        EXPECT_EQ(c.value(rec()), INT_MAX);
        dataUser::load();
        EXPECT_EQ(c.value(rec()), INT_MAX) << "and so it is saved";
        TearDown();
    }
}

// The trade number runs on past the int limit, and a stop between the two writes of the trade that
// crosses it is still completed at the next start.
TEST_F(RecordEdges, TheTradeNumberNeverRunsOutAndRecoveryGoesOn) {
    for (const int seq : {INT_MAX, tradeJournal::SEQ_SPAN, -5}) {
        SCOPED_TRACE(seq);
        SetUp();
        useSettingsFile();
        dataUser::load();
        rec().diamond = 500;
        ASSERT_TRUE(saveData());
        engine::services().settings->setInt(tradeJournal::SETTINGS_KEY, seq);
        ASSERT_TRUE(engine::services().settings->flush());
        useSettingsFile();
        dataUser::load();
        for (int round = 0; round < 2; ++round) {
            std::fflush(stdout);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int step = 0;
                // Stops once the save file is renamed, before the settings are written.
                engine::FileUtils::setWriteObserver(
                    [&step](const std::string&, engine::FileUtils::WriteStep) {
                        if (step++ == 2) ::_exit(3);
                    });
                dataUser::trade([](UserData& u) { u.diamond += 100; });
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_EQ(WEXITSTATUS(status), 3);
            useSettingsFile();
            dataUser::load();
            EXPECT_EQ(dataUser::getDiamond(), 600 + 100 * round) << "round " << round;
        }
        TearDown();
    }
    engine::FileUtils::setWriteObserver({});
    engine::installTestServices();
}

} // namespace
