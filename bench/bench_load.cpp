// Start-up cost of the game data: checking and copying out every design table, and reading a save file
// of a player far into the game. Budget: 50 ms of process time for all of it together.
#include "app/tables/UserRecordJson.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataTask.h"
#include "app/tables/dataUser.h"
#include "app/tables/validateTables.h"
#include "engine/Services.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <filesystem>

namespace {

constexpr double BUDGET_MS = 50.0;

// A player who has won every level and owns a full hangar: 51 levels, 300 equipment items, 200 resources
// and 150 materials.
void writeLateGameSave() {
    engine::installTestServices();
    dataUser::load();
    UserData& d = dataUser::user_data();
    for (int level = 1; level <= dataLevel::getLevelCnt(); ++level)
        d.levels.append({3, 1, 5, true});
    for (int i = 0; i < 300; ++i)
        dataUser::gift_addEquipment(i % 39 + 1);
    for (int i = 0; i < 200; ++i)
        dataUser::gift_addResource(16 + i % 15);
    for (int i = 0; i < 150; ++i)
        dataUser::gift_addMaterial(1 + i % 15);
    writePlayerData2File();
}

// Everything a start-up reads of the tables: the full check, and one copy of every row.
int checkAndCopyTables() {
    TableErrors errors = validateTables();
    dataProp::validatePropTables(errors);
    dataTask::validateTaskTables(errors);
    int rows = 0;
    for (int id = 1; id <= 39; ++id)
        rows += dataProp::getPlayerEquip(id).has_value();
    for (int id = 1; id <= 101; ++id)
        rows += dataProp::getProp(id).has_value();
    for (int level = 1; level <= 100; ++level)
        rows += dataProp::getUpgrade(level).has_value();
    for (int id = 1; id <= 36; ++id)
        rows += dataProp::getEquimentUp(id).has_value();
    for (int row = 1; dataProp::getShop(row); ++row)
        ++rows;
    rows += static_cast<int>(dataProp::getLottery().size() + dataProp::getLottery2().size());
    for (int id = 1; id <= 39; ++id)
        rows += dataPlayer::getWeapon(id).has_value();
    for (int id = 1; id <= dataLevel::getLevelCnt(); ++id) {
        rows += dataLevel::getLevel(id).has_value();
        rows += dataLevel::getLevelInfo(id).has_value();
        rows += dataLevel::getLevelLeave(id).has_value();
    }
    for (int id = 1; id <= 51; ++id)
        rows += dataTask::getTask1(id).has_value();
    if (!errors.empty()) std::fprintf(stderr, "table errors:\n%s", errors.text().c_str());
    return rows;
}

void BM_LoadTables(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(checkAndCopyTables());
}

void BM_LoadSaveFile(benchmark::State& state) {
    writeLateGameSave();
    const auto bytes = std::filesystem::file_size(dataUser::savePath());
    for (auto _ : state) {
        dataUser::load();
        benchmark::DoNotOptimize(dataUser::user_data().levels.count());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(engine::services().files.writablePath());
}

// A hoarder's save: `state.range(0)` resources in the depot. Loading must stay linear in the file's size,
// with at most 1 s for 80,000 items; `ms_per_10k_items` should hold still as the count grows.
void BM_LoadLargeSave(benchmark::State& state) {
    constexpr double LARGE_BUDGET_MS = 1000.0;
    const int items = static_cast<int>(state.range(0));
    engine::installTestServices();
    dataUser::load();
    for (int i = 0; i < items; ++i)
        dataUser::gift_addResource(16 + i % 15);
    writePlayerData2File();
    const auto bytes = std::filesystem::file_size(dataUser::savePath());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dataUser::load();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(dataUser::getPropCount());
    }
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["ms_per_10k_items"] = ms * 10000.0 / items;
    state.counters["of_budget"] = ms * 80000.0 / items / LARGE_BUDGET_MS;
    std::filesystem::remove_all(engine::services().files.writablePath());
}

// The whole start-up share of the data: tables and save file, as a fraction of the 50 ms budget.
void BM_LoadEverything(benchmark::State& state) {
    writeLateGameSave();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(checkAndCopyTables());
        dataUser::load();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["of_budget"] = ms / BUDGET_MS;
    std::filesystem::remove_all(engine::services().files.writablePath());
}

} // namespace

BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadSaveFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadLargeSave)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LoadEverything)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
