// Every change of the player record stopped dead at each point of its saves: a child process runs the
// operation and exits on the spot at the k-th step of an atomic write; the next start must find the state
// before the operation or the state after it, whole: never a charge without its item, nor coins paid for
// a win whose stars were lost.
#include "DepotTestItems.h"
#include "RecordTestEnv.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/DailyReset.h"
#include "app/layers/newTopLayer.h"
#include "app/layers/EnergyRegen.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/ResultLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/tables/HangarTrades.h"
#include "app/tables/UserRecordJson.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataProp.h"
#include "engine/FileUtils.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The whole record as the save file holds it, and the settings values the operations touch.
struct Holdings {
    nlohmann::json record;
    bool firstDraw = true;
    int guideStep = -1; // -1: unset
    bool operator==(const Holdings&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << h.record.dump() << " first draw " << h.firstDraw << ", tutorial step " << h.guideStep;
}

struct Operation {
    const char* name;
    std::function<bool()> run; // true when it went through
    bool firstDraw = false;    // the first-draw flag before the operation
    int guideStep = -1;        // the tutorial's step before the operation, -1 for unset
};
void PrintTo(const Operation& op, std::ostream* out) {
    *out << op.name;
}

std::vector<std::string> allKeys(const auto& map) {
    std::vector<std::string> out;
    for (const auto& [k, v] : map)
        out.push_back(k);
    return out;
}

bool draw() {
    LotteryLayer::Prize p;
    return LotteryLayer::draw(p) == LotteryLayer::Draw::Drawn;
}

const Operation OPERATIONS[] = {
    {"ShopInDiamonds", [] { return ShopLayer::buy(*dataProp::getShop(1)) == ShopLayer::Purchase::Bought; }},
    {"ShopInCoins", [] { return ShopLayer::buy(*dataProp::getShop(7)) == ShopLayer::Purchase::Bought; }},
    {"CoinExchange",
     [] {
         return BuyDiamondLayer::exchange(dataLevel::getCoinsConf()[0]) == BuyDiamondLayer::Exchange::Done;
     }},
    {"TaskClaim", [] { return TaskLayer::claim(505).outcome == TaskLayer::Outcome::Paid; }},
    {"LotteryFirstDraw", draw, true},
    {"LotteryPaidDraw", draw},
    {"Sale",
     [] {
         UserData& u = dataUser::user_data();
         return hangar::sell(allKeys(u.depot.equipment), allKeys(u.depot.resource)) == hangar::Outcome::Done;
     }},
    {"Strengthen",
     [] {
         UserData& u = dataUser::user_data();
         std::vector<hangar::FeedCell> cells;
         for (const auto& [k, r] : u.depot.resource)
             cells.push_back({true, k, hangar::resourceExperience(r.id)});
         return hangar::strengthenPlain(u.prop.body, cells) == hangar::Outcome::Done;
     }},
    {"Advance",
     [] {
         bool saved = false;
         hangar::advance(hangar::SLOT_BODY, dataUser::user_data().prop.body, false, &saved);
         return saved;
     }},
    {"Expansion", [] { return hangar::expandDepot() == hangar::Outcome::Done; }},
    {"PlanePurchase", [] { return hangar::buyEquipment(4) == hangar::Outcome::Done; }},
    // The top bar's two steps at the first visit of a new day, an hour after the last.
    {"DailyReset", [] { return DailyReset::run(engine::services().clock->now()); }},
    {"EnergyRegeneration",
     [] {
         EnergyRegen::run(engine::services().clock->now());
         return dataUser::getEnergy() == 62;
     }},
    // Both as the bar runs them: one trade.
    {"DayAndEnergy",
     [] {
         newTopLayer::resetDayAndRegenerate(engine::services().clock->now());
         return dataUser::getEnergy() == 62 && dataUser::getLevels().find(1)->time == 0;
     }},
    // The first win of level 1, with three stars, in the tutorial's battle step.
    {"WinSettlement",
     [] {
         ResultLayer::settleWin(BattleResult{100, 57, 1});
         return dataUser::getLevels().find(1)->star == 3;
     },
     false, 1},
};

constexpr int STEPS = 6; // three steps per atomic write: the save file, then the settings
constexpr int SAVE_RENAMED = 2;

class RecordKill : public RecordTest, public DepotTestItems, public ::testing::WithParamInterface<Operation> {
  protected:
    // The state before, on disk, in a fresh folder with fresh services, so that every child draws the
    // same uuids and random numbers.
    void SetUp() override {
        RecordTest::SetUp();
        useSettingsFile();
        dataUser::load();
        UserData& u = rec();
        u.depot = {};
        u.prop.body.id = 1;
        u.prop.body.level = 20;
        u.prop.body.experience = 0;
        addEquipment(1, 3);
        addResource(16);
        for (int id : {4, 5, 6})
            addMaterial(id);
        u.diamond = 20000;
        u.coins = 20000;
        u.energy = 50;
        u.task.task45 = 1;
        u.levels.clear();
        u.levels.append(LevelProgress{0, 2, 2, std::nullopt});
        u.task.task51 = {3, true, true};
        u.daily = {2025, 12, 31};
        u.energyUpdate = EnergyRegen::toStamp(engine::services().clock->now());
        u.energyUpdate.hour -= 1; // an hour ago: 12 units
        auto& s = *engine::services().settings;
        s.setBool(GAME_KEY.FIRST_LOTTERY, GetParam().firstDraw);
        if (GetParam().guideStep >= 0) s.setInt(GuideProgress::KEY, GetParam().guideStep);
        ASSERT_TRUE(saveData());
        ASSERT_TRUE(writePlayerData2File());
        before_ = holdings();
    }
    void TearDown() override {
        engine::FileUtils::setWriteObserver({});
        RecordTest::TearDown();
        engine::installTestServices();
    }
    // Settings kept in a file in the writable folder, as the desktop keeps them, so that a process that
    // dies leaves them on disk as they were at that moment.
    void useSettingsFile() {
        engine::services().settings = std::make_unique<engine::JsonUserSettings>(dir_ + "settings.json");
    }
    static Holdings holdings() {
        const auto& s = *engine::services().settings;
        return {encodeUserData(rec()), s.getBool(GAME_KEY.FIRST_LOTTERY, true),
                s.has(GuideProgress::KEY) ? s.getInt(GuideProgress::KEY) : -1};
    }
    // A start after the operation: settings and record read from disk.
    Holdings restart() {
        useSettingsFile();
        dataUser::load();
        return holdings();
    }
    // Runs the operation in a child that exits at write step `killAt` (or runs to its end).
    void runInChild(const Operation& op, int killAt) {
        std::fflush(stdout);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int step = 0;
            engine::FileUtils::setWriteObserver(
                [&step, killAt](const std::string&, engine::FileUtils::WriteStep) {
                    if (step++ == killAt) ::_exit(3);
                });
            ::_exit(op.run() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), killAt < STEPS ? 3 : 0) << "killed at step " << killAt;
    }
    void reset() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        SetUp();
    }
    Holdings before_;
};

TEST_P(RecordKill, AStopAtAnyWriteStepLeavesTheOldStateOrTheNew) {
    const Operation& op = GetParam();
    // The state after, as a child that is not stopped makes it.
    ASSERT_EQ(restart(), before_);
    runInChild(op, STEPS);
    const Holdings after = restart();
    ASSERT_NE(after, before_) << "the operation changed nothing";
    ASSERT_NO_FATAL_FAILURE(reset());

    for (int killAt = 0; killAt < STEPS; ++killAt) {
        ASSERT_EQ(restart(), before_);
        runInChild(op, killAt);
        EXPECT_EQ(restart(), killAt < SAVE_RENAMED ? before_ : after) << "stopped at write step " << killAt;
        ASSERT_NO_FATAL_FAILURE(reset());
    }
}

// A save file that cannot be written: the operation is undone in memory too, and the settings keep the
// old values, so the failure costs nothing now or after a restart.
TEST_P(RecordKill, AFailedSaveGrantsAndChargesNothing) {
    ASSERT_EQ(restart(), before_);
    std::filesystem::remove(savePath());
    std::filesystem::create_directory(savePath()); // a rename over a folder fails
    EXPECT_FALSE(GetParam().run());
    EXPECT_EQ(holdings(), before_);
    std::filesystem::remove(savePath());
    ASSERT_TRUE(writePlayerData2File());
    EXPECT_EQ(restart(), before_);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordKill, ::testing::ValuesIn(OPERATIONS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
