// What the store adds to a frame: one changed key committed (the logging field writes its
// date-time text every frame), and reads. The file lives in $SYLVARK_BENCH_DIR, else the
// temp directory; put it on the disk the game would use to see real costs.
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kGameKeys[] = {
    "Sylvark_FirstLanding", "Sylvark_Tree", "Sylvark_DropTree", "Sylvark_CopyTree", "Sylvark_Gold",
    "Sylvark_MainBaseLeve", "Sylvark_LoggingFieldLeve", "Sylvark_MinLoggingFieldLeve", "Sylvark_BuildStage",
    "Sylvark_TopLeftType", "Sylvark_LowerLeftType", "Sylvark_TopRightType", "Sylvark_lowerRightType",
    "Sylvark_MiddleLeftType", "Sylvark_MiddleRightType", "Sylvark_Level", "Sylvark_LevelFail", "Sylvark_Sound",
    "Sylvark_OpenCopy", "Sylvark_HospitalData", "Sylvark_LoggingYardData", "Sylvark_TowerCollegeData",
    "Sylvark_EnclosingWall", "Sylvark_ArmsData", "Sylvark_ArmsLoopData", "Sylvark_ShieldData",
    "Sylvark_ShieldLoopData", "Sylvark_DefenseTowerAttack", "Sylvark_DefenseTowerHP",
};

// A store holding a full set of saved progress, in a folder removed afterwards.
class Store {
public:
    Store() {
        const char* base = std::getenv("SYLVARK_BENCH_DIR");
        std::string tmpl = ((base ? fs::path(base) : fs::temp_directory_path()) / "sylvark-prefs-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        prefs.open(dir_ / "prefs.db");
        int i = 0;
        for (const char* key : kGameKeys) prefs.setInt(key, ++i);
        prefs.setString("Sylvark_TimeNowData", "12/23/2026 9:57:31 AM");
        prefs.commit();
    }
    ~Store() {
        prefs.close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    eng::Prefs prefs;

private:
    fs::path dir_;
};

// Per-frame spread, since a write-ahead-log checkpoint lands in an occasional frame.
class Spread {
public:
    explicit Spread(benchmark::State& state) : state_(state) { samples_.reserve(1 << 20); }
    template <class F> void frame(F&& f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        if (samples_.size() < samples_.capacity()) samples_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ~Spread() {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        auto at = [&](double q) { return samples_[static_cast<size_t>(q * static_cast<double>(samples_.size() - 1))]; };
        state_.counters["p50_us"] = at(0.50);
        state_.counters["p99_us"] = at(0.99);
        state_.counters["max_us"] = samples_.back();
    }

private:
    benchmark::State& state_;
    std::vector<double> samples_;
};

void BM_FrameSetIntAndCommit(benchmark::State& state) {
    Store store;
    int gold = 0;
    Spread spread(state);
    for (auto _ : state) {
        spread.frame([&] {
            store.prefs.setInt("Sylvark_Gold", ++gold);
            store.prefs.commit();
        });
    }
}
BENCHMARK(BM_FrameSetIntAndCommit);

void BM_FrameSetTimeTextAndCommit(benchmark::State& state) {
    Store store;
    std::string text = "12/23/2026 9:57:31 AM";
    unsigned n = 0;
    Spread spread(state);
    for (auto _ : state) {
        text[text.size() - 4] = static_cast<char>('0' + (++n % 10));
        spread.frame([&] {
            store.prefs.setString("Sylvark_TimeNowData", text);
            store.prefs.commit();
        });
    }
}
BENCHMARK(BM_FrameSetTimeTextAndCommit);

// The same at a frame pace (the rest of a frame simulated by a 1 ms pause, not counted): the
// helper thread has time to copy the log, so the spread shows what a player could notice.
void BM_FramePacedSetTimeTextAndCommit(benchmark::State& state) {
    Store store;
    std::string text = "12/23/2026 9:57:31 AM";
    unsigned n = 0;
    Spread spread(state);
    for (auto _ : state) {
        text[text.size() - 4] = static_cast<char>('0' + (++n % 10));
        auto t0 = std::chrono::steady_clock::now();
        spread.frame([&] {
            store.prefs.setString("Sylvark_TimeNowData", text);
            store.prefs.commit();
        });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
BENCHMARK(BM_FramePacedSetTimeTextAndCommit)->UseManualTime()->Iterations(5000);

// 100,000 paced frames (1 ms of "rest of the frame" each, not counted), each committing the
// clock text and every tenth a log count and a site's progress too: the commit's spread, with
// a histogram, over the many log copies this takes. Copies and disk syncs belong to the
// helper thread, so no frame waits for the disk.
void BM_FramePacedCommitHistogram(benchmark::State& state) {
    Store store;
    std::string text = "12/23/2026 9:57:31 AM";
    unsigned n = 0;
    constexpr double kEdges[] = {5, 10, 20, 50, 100, 200, 500, 1000};
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        ++n;
        text[text.size() - 4] = static_cast<char>('0' + (n % 10));
        auto t0 = std::chrono::steady_clock::now();
        store.prefs.setString("Sylvark_TimeNowData", text);
        if (n % 10 == 0) {
            store.prefs.setInt("Sylvark_Tree", static_cast<int>(n));
            store.prefs.setString("Sylvark_SiteProgress", "2:" + std::to_string(n % 300) + ":1");
        }
        store.prefs.commit();
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = samples.back();
    size_t from = 0;
    for (size_t b = 0; b <= std::size(kEdges); ++b) {
        size_t to = b < std::size(kEdges)
                        ? static_cast<size_t>(std::lower_bound(samples.begin(), samples.end(), kEdges[b]) - samples.begin())
                        : samples.size();
        std::string name = b < std::size(kEdges) ? "lt" + std::to_string(static_cast<int>(kEdges[b])) + "us"
                                                 : "ge" + std::to_string(static_cast<int>(kEdges[b - 1])) + "us";
        state.counters[name] = static_cast<double>(to - from);
        from = to;
    }
}
BENCHMARK(BM_FramePacedCommitHistogram)->UseManualTime()->Iterations(100000);

// A busy frame: a purchase changes gold, logs and a level besides the clock.
void BM_FrameFourKeysAndCommit(benchmark::State& state) {
    Store store;
    int n = 0;
    Spread spread(state);
    for (auto _ : state) {
        ++n;
        spread.frame([&] {
            store.prefs.setInt("Sylvark_Gold", n);
            store.prefs.setInt("Sylvark_Tree", n);
            store.prefs.setInt("Sylvark_ArmsData", n);
            store.prefs.setString("Sylvark_TimeNowData", std::to_string(n));
            store.prefs.commit();
        });
    }
}
BENCHMARK(BM_FrameFourKeysAndCommit);

// A frame that writes values the store already holds: nothing reaches the file.
void BM_FrameUnchangedWrite(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        store.prefs.setInt("Sylvark_Gold", 5);
        store.prefs.commit();
    }
}
BENCHMARK(BM_FrameUnchangedWrite);

void BM_GetInt(benchmark::State& state) {
    Store store;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.prefs.getInt(kGameKeys[i]));
        i = (i + 1) % std::size(kGameKeys);
    }
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    Store store;
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs.getInt("Sylvark_NotThere"));
}
BENCHMARK(BM_GetIntMissing);

void BM_GetString(benchmark::State& state) {
    Store store;
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs.getString("Sylvark_TimeNowData"));
}
BENCHMARK(BM_GetString);

} // namespace
