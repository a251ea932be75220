// The hangar's sales, strengthens, advances, expansions and purchases stopped dead at every point of
// their saves: the next start finds the state before or the state after, never a charge without its item.
#include "HangarRecordEnv.h"

#include "engine/FileUtils.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the hangar's operations touch.
struct Holdings {
    int diamond, coins, capacity, bodyId, bodyLevel;
    std::set<std::string> equipment, resources, materials;
    bool operator==(const Holdings&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "{diamonds " << h.diamond << ", coins " << h.coins << ", capacity " << h.capacity
               << ", body " << h.bodyId << " Lv" << h.bodyLevel << ", " << h.equipment.size()
               << " equipment, " << h.resources.size() << " resources, " << h.materials.size()
               << " materials}";
}

struct Operation {
    const char* name;
    std::function<bool()> run;
};
void PrintTo(const Operation& op, std::ostream* out) {
    *out << op.name;
}

std::vector<std::string> allKeys(const std::map<std::string, EquipmentItem>& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m)
        out.push_back(k);
    return out;
}
std::vector<std::string> allKeys(const std::map<std::string, DepotItem>& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m)
        out.push_back(k);
    return out;
}

const Operation OPERATIONS[] = {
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
};

constexpr int STEPS = 6; // three steps per atomic write: the save file, then the settings
constexpr int SAVE_RENAMED = 2;

class HangarKill : public HangarRecordTest, public ::testing::WithParamInterface<Operation> {
  protected:
    void SetUp() override {
        HangarRecordTest::SetUp();
        useSettingsFile();
        dataUser::load();
        UserData& u = rec();
        u.depot = {};
        u.prop.body.id = 1;
        u.prop.body.level = 20;
        u.prop.body.experience = 0;
        u.depot.equipment.clear();
        addEquipment(1, 3);
        addResource(16);
        for (int id : {4, 5, 6})
            addMaterial(id);
        u.diamond = 20000;
        u.coins = 5000;
        ASSERT_TRUE(saveData());
        ASSERT_TRUE(writePlayerData2File());
        before_ = holdings();
    }
    void TearDown() override {
        engine::FileUtils::setWriteObserver({});
        RecordTest::TearDown();
        engine::installTestServices();
    }
    void useSettingsFile() {
        engine::services().settings = std::make_unique<engine::JsonUserSettings>(dir_ + "settings.json");
    }
    static Holdings holdings() {
        const UserData& u = rec();
        return {u.diamond,
                u.coins,
                u.depotCapacity,
                u.prop.body.id,
                u.prop.body.level,
                keys(u.depot.equipment),
                keys(u.depot.resource),
                keys(u.depot.material)};
    }
    Holdings restart() {
        useSettingsFile();
        dataUser::load();
        return holdings();
    }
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
    // The state before, on disk again, in a fresh folder (the old one is removed).
    void reset() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        SetUp();
    }
    Holdings before_, after_;
};

TEST_P(HangarKill, AStopAtAnyWriteStepLeavesTheOldStateOrTheNew) {
    const Operation& op = GetParam();
    // Each child starts from the files on disk, which hold the state before.
    for (int killAt = 0; killAt <= STEPS; ++killAt) {
        ASSERT_EQ(restart(), before_);
        runInChild(op, killAt);
        const Holdings found = restart();
        if (killAt < SAVE_RENAMED) {
            EXPECT_EQ(found, before_) << "stopped at write step " << killAt;
        } else {
            EXPECT_NE(found, before_) << "stopped at write step " << killAt;
            // The state after, as an uninterrupted run makes it: compared after the loop.
            if (killAt == STEPS) after_ = found;
        }
        // Put the state before back on disk for the next child.
        ASSERT_NO_FATAL_FAILURE(reset());
    }
    // Every stop after the save file's rename found the same state as the run that was not stopped.
    for (int killAt = SAVE_RENAMED; killAt < STEPS; ++killAt) {
        ASSERT_EQ(restart(), before_);
        runInChild(op, killAt);
        EXPECT_EQ(restart(), after_) << "stopped at write step " << killAt;
        ASSERT_NO_FATAL_FAILURE(reset());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HangarKill, ::testing::ValuesIn(OPERATIONS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
