#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store file in a fresh temporary folder, removed again when the benchmark ends.
class TempStore {
  public:
    explicit TempStore(const char* name)
        : folder_(fs::temp_directory_path() / ("store-bench-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(folder_);
        store_ = platform::PreferenceStore::OpenFile(file());
    }
    ~TempStore() {
        store_.reset();
        fs::remove_all(folder_);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    fs::path file() const { return folder_ / "prefs.db"; }
    platform::PreferenceStore& store() { return *store_; }
    void Reopen() {
        store_.reset();
        store_ = platform::PreferenceStore::OpenFile(file());
    }

  private:
    fs::path folder_;
    std::unique_ptr<platform::PreferenceStore> store_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Car" + std::to_string(i) + "BodyColor");
    return keys;
}

// One frame's commit when `range(0)` keys changed (sets included, they are tiny next to the commit).
void BM_CommitChangedKeys(benchmark::State& state) {
    TempStore temp("commit");
    const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
    for (const std::string& key : keys) temp.store().SetInt(key, 0);
    temp.store().CommitPending();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) temp.store().SetInt(key, value);
        temp.store().CommitPending();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommitChangedKeys)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// Save on pause or quit, after one changed key.
void BM_SaveOneChangedKey(benchmark::State& state) {
    TempStore temp("save");
    int value = 0;
    for (auto _ : state) {
        temp.store().SetInt("Currency", ++value);
        temp.store().Save();
    }
}
BENCHMARK(BM_SaveOneChangedKey)->Unit(benchmark::kMicrosecond);

// Start-up: open and load a store of 200 keys.
void BM_OpenAndLoad200Keys(benchmark::State& state) {
    TempStore temp("open");
    for (const std::string& key : Keys(200)) temp.store().SetString(key, "AAAAgD8AAAAAAAAAAAAAgD8=");
    temp.store().Save();
    for (auto _ : state) temp.Reopen();
}
BENCHMARK(BM_OpenAndLoad200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
