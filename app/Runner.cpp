#include "app/Runner.h"

#include "app/GameSetup.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

namespace app {
namespace {

std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

std::vector<std::function<std::string()>>& statusFields() {
    static std::vector<std::function<std::string()>> f;
    return f;
}

// Everything written to the store during a frame reaches the disk before the frame ends.
class StoreCommitSystem : public eng::SceneSystem {
public:
    StoreCommitSystem() { order = 1000; }
    void onFrameEnd(eng::Scene&) override {
        auto& prefs = eng::Prefs::instance();
        if (prefs.dirty()) prefs.commit();
    }
};

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (s[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

void addStatusField(std::function<std::string()> field) { statusFields().push_back(std::move(field)); }

bool Runner::prepareDataDir() {
    if (!opt_.dataDir.empty()) eng::Paths::setDataDir(opt_.dataDir);
    if (!eng::Paths::ensureDataDir()) {
        std::cerr << "sylvark: cannot create the data directory " << eng::Paths::dataDir().string() << "\n";
        return false;
    }
    eng::Log::attachFile(eng::Paths::dataDir() / "sylvark.log");
    return true;
}

bool Runner::openStore() {
    auto file = eng::Paths::dataDir() / "prefs.sqlite";
    if (!eng::Prefs::instance().open(file)) {
        // The store keeps working in memory; the player is told progress will not be kept.
        std::cerr << "sylvark: saved progress cannot be written to " << file.string()
                  << "; this session will not be saved\n";
    }
    return true;
}

bool Runner::applySetPrefs() {
    auto& prefs = eng::Prefs::instance();
    for (const auto& [key, value] : opt_.setPrefs) {
        int n;
        if (parseInt(value, n)) prefs.setInt(key, n);
        else prefs.setString(key, value);
        eng::Log::info("pref set from the command line: {}", key);
    }
    prefs.commit();
    return true;
}

void Runner::printStatus(const eng::Scene& scene, double wallSeconds) const {
    const auto& t = scene.time();
    double fps = wallSeconds > 0 ? static_cast<double>(t.frameCount) / wallSeconds : 0.0;
    std::string line = fmt::format("frame {} | game time {:.1f} s | {:.0f} fps", t.frameCount, t.time, fps);
    for (auto& f : statusFields()) line += " | " + f();
    std::cout << line << std::endl;
}

int Runner::run() {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (!prepareDataDir()) return 1;
    openStore();
    applySetPrefs();
    if (opt_.printPrefs) {
        for (const auto& [k, v] : eng::Prefs::instance().all()) std::cout << k << "=" << v << "\n";
        eng::Prefs::instance().close();
        return 0;
    }
    eng::Random::seed(opt_.seedGiven ? opt_.seed : static_cast<uint64_t>(std::random_device{}()));

    bool headless = opt_.headless;
    if (!headless) {
        std::cout << "sylvark: no window support in this build; running headless" << std::endl;
        headless = true;
    }
    double fps = opt_.fps.value_or(60.0);
    float frameSeconds = static_cast<float>(1.0 / fps);

    std::string error;
    if (!loadGameData(error)) {
        std::cerr << "sylvark: " << error << "\n";
        return 1;
    }
    eng::Scene scene;
    scene.addSystem(std::make_shared<StoreCommitSystem>());
    if (!buildGame(scene, error)) {
        std::cerr << "sylvark: " << error << "\n";
        return 1;
    }
    eng::Log::info("sylvark started{} with seed {}", headless ? " headless" : "", eng::Random::currentSeed());

    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    auto nextFrame = begin;
    double nextStatus = 10.0;
    while (!g_stop && (opt_.frames < 0 || scene.time().frameCount < opt_.frames)) {
        scene.step(frameSeconds);
        if (headless && scene.time().time + 1e-9 >= nextStatus) {
            printStatus(scene, std::chrono::duration<double>(Clock::now() - begin).count());
            nextStatus += 10.0;
        }
        if (!opt_.fast) {
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
            auto now = Clock::now();
            if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
            else if (now - nextFrame > std::chrono::milliseconds(250)) nextFrame = now;  // don't sprint to catch up
        }
    }
    eng::Prefs::instance().commit();
    eng::Prefs::instance().close();
    eng::Log::info("sylvark stopped after {} frames", scene.time().frameCount);
    return 0;
}

} // namespace app
