// Preference store costs: a read is a hash lookup in memory, a write is one
// durable SQLite commit on a real file.
#include "engine/core/pref_store.h"

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// A store shaped like the game's: about a hundred settings of both types.
std::unique_ptr<engine::PrefStore> FilledStore() {
    auto store = engine::PrefStore::OpenInMemory();
    for (int i = 0; i < 50; ++i) {
        store->SetInt("misc/counter" + std::to_string(i), i);
        store->SetString("settings/option" + std::to_string(i), "value " + std::to_string(i));
    }
    store->SetInt("misc/numappstarts", 12);
    store->SetString("settings/sound", "on");
    return store;
}

void BM_PrefStoreReadInt(benchmark::State& state) {
    auto store = FilledStore();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("misc/numappstarts"));
}
BENCHMARK(BM_PrefStoreReadInt);

void BM_PrefStoreReadString(benchmark::State& state) {
    auto store = FilledStore();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("settings/sound"));
}
BENCHMARK(BM_PrefStoreReadString);

void BM_PrefStoreDurableWrite(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "pref_store_bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        auto store = engine::PrefStore::Open(folder + "/prefs.db");
        if (store == nullptr) {
            state.SkipWithError("cannot open the store");
        } else {
            int32_t value = 0;
            for (auto _ : state) {
                if (!store->SetInt("misc/numappstarts", ++value)) {
                    state.SkipWithError("write failed");
                    break;
                }
            }
        }
    }
    std::filesystem::remove_all(folder);
}
// Real time: the cost is waiting for the disk, which CPU time does not see.
BENCHMARK(BM_PrefStoreDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
