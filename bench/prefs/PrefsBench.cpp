// Cost of the preference store's calls on a real file: the game makes them on
// its frame thread, several per kill. Run from the release build.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder holding about as many keys as a player who
// has finished the game: stars of 55 missions, gun upgrades, achievements.
class BenchStore {
public:
    explicit BenchStore(
        engine::SqlitePrefStore::Sync sync = engine::SqlitePrefStore::Sync::Normal) {
        std::string pattern = (fs::temp_directory_path() / "hc-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        path_ = (dir_ / "progress.db").string();
        store_ = engine::SqlitePrefStore::Open(path_, nullptr, sync);
        if (!store_) return;
        for (int i = 1; i <= 55; ++i) {
            store_->SetInt("LevelStars_VoskGame_" + std::to_string(i), i % 4);
            store_->SetInt("Ins_" + std::to_string(i), 1);
        }
        for (int i = 1; i <= 25; ++i) store_->SetInt("VK_Achievements_" + std::to_string(i), 0);
        for (const char* prefix : {"AssalutGun_Clip_", "AssalutGun_Accuracy_",
                                   "AssalutGun_ReloadTime_", "AssalutGun_DamageVal_"}) {
            for (int gun = 1; gun <= 5; ++gun) store_->SetInt(prefix + std::to_string(gun), gun);
        }
        store_->SetInt("TotalCoins_VoskGame", 12345);
        store_->SetString("UnlockedGun_Assault_Vosk", "11010");
        store_->SetString("UpdateEnergyTimer", "6/1/2024 10:15:42 AM");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    engine::SqlitePrefStore* Get() { return store_.get(); }
    const std::string& Path() const { return path_; }

private:
    fs::path dir_;
    std::string path_;
    std::unique_ptr<engine::SqlitePrefStore> store_;
};

void SetIntWith(benchmark::State& state, engine::SqlitePrefStore::Sync sync) {
    BenchStore bench(sync);
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    int coins = 0;
    for (auto _ : state) {
        if (!bench.Get()->SetInt("TotalCoins_VoskGame", ++coins))
            return state.SkipWithError("write failed");
    }
}

// One committed write, as the game makes it (synchronous=NORMAL).
void BM_SetInt(benchmark::State& state) {
    SetIntWith(state, engine::SqlitePrefStore::Sync::Normal);
}
BENCHMARK(BM_SetInt);

// The same with synchronous=FULL, for comparison: the cost the game declines.
void BM_SetInt_SyncFull(benchmark::State& state) {
    SetIntWith(state, engine::SqlitePrefStore::Sync::Full);
}
BENCHMARK(BM_SetInt_SyncFull);

void BM_SetString(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    std::string owned = "10000";
    int gun = 0;
    for (auto _ : state) {
        owned[static_cast<size_t>(gun++ % 5)] ^= 1;  // flips between '0' and '1'
        if (!bench.Get()->SetString("UnlockedGun_Assault_Vosk", owned))
            return state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SetString);

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) benchmark::DoNotOptimize(bench.Get()->GetInt("TotalCoins_VoskGame"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) benchmark::DoNotOptimize(bench.Get()->GetInt("Health_VoskGame", 10));
}
BENCHMARK(BM_GetIntMissing);

void BM_GetString(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Get()->GetString("UnlockedGun_Assault_Vosk", "10000"));
}
BENCHMARK(BM_GetString);

// Opening at game start, with the integrity check of the whole file.
void BM_Open(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) {
        auto store = engine::SqlitePrefStore::Open(bench.Path(), nullptr);
        if (!store) return state.SkipWithError("cannot reopen the store");
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_Open);

}  // namespace
