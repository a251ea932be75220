// Purchases, exchanges and claims stopped dead at every point of their saves: a child process runs the
// operation and exits on the spot at the k-th step of an atomic write; the next start must find either
// the state before the operation or the state after it, never a charge without its item.
#include "RecordTestEnv.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/tables/Trade.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataProp.h"
#include "engine/FileUtils.h"

#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// What the player owns, as far as these operations touch it.
struct Holdings {
    int diamond, coins, energy, equipment, task45;
    bool firstDraw;
    bool operator==(const Holdings&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "{diamonds " << h.diamond << ", coins " << h.coins << ", energy " << h.energy
               << ", equipment " << h.equipment << ", task45 " << h.task45 << ", first draw " << h.firstDraw
               << "}";
}
Holdings holdings() {
    const UserData& u = dataUser::user_data();
    return {u.diamond,     u.coins,
            u.energy,      int(u.depot.equipment.size()),
            u.task.task45, engine::services().settings->getBool(GAME_KEY.FIRST_LOTTERY, true)};
}

struct Operation {
    const char* name;
    std::function<bool()> run; // true when it went through
    bool firstDraw = false;    // the first-draw flag before the operation
};
void PrintTo(const Operation& op, std::ostream* out) {
    *out << op.name;
}

const Operation OPERATIONS[] = {
    {"ShopInDiamonds", [] { return ShopLayer::buy(*dataProp::getShop(1)) == ShopLayer::Purchase::Bought; }},
    {"ShopInCoins", [] { return ShopLayer::buy(*dataProp::getShop(7)) == ShopLayer::Purchase::Bought; }},
    {"CoinExchange",
     [] {
         return BuyDiamondLayer::exchange(dataLevel::getCoinsConf()[0]) == BuyDiamondLayer::Exchange::Done;
     }},
    {"TaskClaim", [] { return TaskLayer::claim(505).outcome == TaskLayer::Outcome::Paid; }},
    {"LotteryFirstDraw",
     [] {
         LotteryLayer::Prize p;
         return LotteryLayer::draw(p) == LotteryLayer::Draw::Drawn;
     },
     true},
    {"LotteryPaidDraw",
     [] {
         LotteryLayer::Prize p;
         return LotteryLayer::draw(p) == LotteryLayer::Draw::Drawn;
     }},
};

// Three steps per atomic write (begin, temporary file complete, renamed), the save file first, then the
// settings.
constexpr int STEPS = 6;
constexpr int SAVE_RENAMED = 2;

class TradeKill : public RecordTest, public ::testing::WithParamInterface<Operation> {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        useSettingsFile();
        dataUser::load();
        UserData& u = dataUser::user_data();
        u.diamond = 600;
        u.coins = 20000;
        u.energy = 50;
        u.task.task45 = 1;
        engine::services().settings->setBool(GAME_KEY.FIRST_LOTTERY, GetParam().firstDraw);
        ASSERT_TRUE(saveData());
        ASSERT_TRUE(writePlayerData2File());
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
};

TEST_P(TradeKill, AStopAtAnyWriteStepLeavesTheOldStateOrTheNew) {
    const Operation& op = GetParam();
    const Holdings before = holdings();
    // The state after the operation, as an uninterrupted run in this process makes it.
    ASSERT_TRUE(op.run());
    const Holdings after = holdings();
    ASSERT_NE(after, before);
    EXPECT_EQ(restart(), after) << "an uninterrupted run";

    for (int killAt = 0; killAt <= STEPS; ++killAt) {
        // Put the old state back on disk.
        UserData& u = dataUser::user_data();
        std::tie(u.diamond, u.coins, u.energy, u.task.task45) =
            std::tie(before.diamond, before.coins, before.energy, before.task45);
        u.depot.equipment.clear();
        engine::services().settings->setBool(GAME_KEY.FIRST_LOTTERY, before.firstDraw);
        ASSERT_TRUE(saveData());
        ASSERT_TRUE(writePlayerData2File());
        ASSERT_EQ(restart(), before);

        runInChild(op, killAt);
        EXPECT_EQ(restart(), killAt < SAVE_RENAMED ? before : after) << "stopped at write step " << killAt;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TradeKill, ::testing::ValuesIn(OPERATIONS),
                         [](const auto& info) { return std::string(info.param.name); });

// A save file that cannot be written: the trade is undone in memory too, and the settings keep the old
// currencies, so the failure costs nothing now or after a restart.
TEST_P(TradeKill, AFailedSaveGrantsAndChargesNothing) {
    const Holdings before = holdings();
    std::filesystem::remove(savePath());
    std::filesystem::create_directory(savePath()); // a rename over a folder fails
    EXPECT_FALSE(GetParam().run());
    EXPECT_EQ(holdings(), before);
    std::filesystem::remove(savePath());
    ASSERT_TRUE(writePlayerData2File());
    EXPECT_EQ(restart(), before);
}

} // namespace
