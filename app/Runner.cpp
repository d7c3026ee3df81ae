#include "app/Runner.h"

#include "app/GameSetup.h"
#include "app/StartupTimes.h"
#include "app/WindowSettings.h"
#include "app/autoplay/Autoplay.h"
#include "game/SharedState.h"
#include "tools/icon/IconArt.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Presentation.h"

#include <SDL2/SDL.h>
#include <algorithm>

#include <atomic>
#include <chrono>
#include <locale.h>
#include <exception>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>

namespace app {
namespace {

std::atomic<bool> g_stop{false};
std::atomic<bool> g_looping{false};
void onSignal(int sig) {
    // The frame loop stops at the end of its frame and saves. Anywhere else (loading, or stuck
    // in a wait), or when asked a second time, the signal ends the game at once: everything
    // committed is already safe in the store.
    if (g_looping && !g_stop) {
        g_stop = true;
        return;
    }
    // Raising the signal again under its default action lets the parent process see that a signal
    // ended the game, not an ordinary exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The player left the game (or came back): on leaving, progress reaches the disk for good.
void pauseGame(bool pause) {
    if (pause) {
        eng::Prefs::instance().commit();
        eng::Prefs::instance().sync();
    }
    notifyPause(pause);
    // The game log too: a player who left may never come back to this process.
    if (pause) eng::Log::logger().flush();
}

// Takes the whole text or nothing: "+5" gives 5 and "007" gives 7, while "12a", "-" and "1.5" fail
// and leave `out` untouched.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Lets 2147483648 through because "-2147483648" is valid; without the minus the range
        // check below refuses it. Stopping here also keeps a long row of digits from overflowing
        // `v`.
        if (v > 2147483648LL) return false;
    }
    if (s[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

void printStatus(const eng::Scene& scene, const std::vector<StatusField>& fields, double wallSeconds) {
    const auto& t = scene.time();
    double fps = wallSeconds > 0 ? static_cast<double>(t.frameCount) / wallSeconds : 0.0;
    std::string line = fmt::format("frame {} | game time {:.1f} s | {:.0f} fps", t.frameCount, t.time, fps);
    for (auto& f : fields) line += " | " + f();
    std::cout << line << std::endl;
}

// Runs `work` in a copy of the process's locale held by this thread alone. SDL switches the
// process's locale to the user's while it opens the display's input method, and numbers read
// or written beside it (the tables, the store) would take the user's decimal comma.
template <class F> void withOwnLocale(F&& work) {
    locale_t own = duplocale(LC_GLOBAL_LOCALE);
    locale_t before = own ? uselocale(own) : nullptr;
    work();
    if (own) {
        uselocale(before);
        freelocale(own);
    }
}

using Clock = std::chrono::steady_clock;

// The game being played: what each frame and the end of the run need.
struct Playing {
    Options opt;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Scene> scene;
    eng::Renderer* renderer = nullptr;
    bool headless = false;
    bool fixedStep = false;
    float frameSeconds = 1.0f / 60.0f;
    int pauseListener = 0;
    Clock::time_point begin, last;
    double nextStatus = 10.0;
    std::vector<StatusField> status;  // the game's and the bot's fields of the status line
    StartupTimes startup;

    // The game time stepped, or nothing when the run is over.
    std::optional<float> frame() {
        auto& replay = eng::Replay::instance();
        if (g_stop || (opt.frames >= 0 && scene->time().frameCount >= opt.frames)) return std::nullopt;
        float dt = frameSeconds;
        if (!fixedStep) {
            auto now = Clock::now();
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0005f, 0.1f);
            last = now;
        }
        if (auto recorded = replay.nextFrameSeconds()) dt = *recorded;
        scene->step(dt);
        if (scene->time().frameCount == 1) {
            eng::Log::info("{}", startup.firstFrameLine());
            // The sound device opens once the first frame is up, on its own thread: its open
            // and the mixer's thread would otherwise compete with the window and that frame.
            // Sounds started before it are heard from when it is ready.
            if (window) eng::Audio::openDeviceInBackground();
        }
        for (const auto& [kind, frame] : opt.showAds)
            if (scene->time().frameCount == frame) showAd(kind);
        if (eng::Input::instance().quitRequested() || (window && window->closeRequested())) return std::nullopt;
        if (replay.isReplaying() && replay.finished() && opt.frames < 0) return std::nullopt;
        if (headless && scene->time().time + 1e-9 >= nextStatus) {
            printStatus(*scene, status, std::chrono::duration<double>(Clock::now() - begin).count());
            nextStatus += 10.0;
        }
        return dt;
    }

    // The exit code.
    int finish() {
        g_looping = false;
        eng::Input::instance().removeRawEventListener(pauseListener);
        int code = 0;
        if (!opt.screenshot.empty()) {
            std::string err;
            if (renderer->headless()) {
                std::cerr << "sylvark: --screenshot needs a window (this run is headless)\n";
                code = 1;
            } else if (!renderer->screenshot(opt.screenshot, &err)) {
                std::cerr << "sylvark: screenshot failed: " << err << "\n";
                code = 1;
            }
        }
        eng::Replay::instance().stop();
        if (window) saveWindowSettings(*window);
        eng::Prefs::instance().commit();
        eng::Prefs::instance().close();
        eng::Log::info("sylvark stopped after {} frames", scene->time().frameCount);
        return code;
    }
};

// The game's tables, its systems (the presentation without a window yet) and the home scene,
// with the bot if asked for: everything the first frame shows but the window. Marks its steps
// in `times`.
bool buildHome(Playing& p, std::string& error, StartupTimes& times) {
    if (!loadGameData(error)) return false;
    times.mark("tables");
    p.scene = std::make_unique<eng::Scene>();
    eng::Scene& scene = *p.scene;
    scene.makeCurrent();  // the home scene's builders reach the shared instances through it
    p.renderer = &installGameSystems(scene, nullptr);
    times.mark("systems");
    if (!buildGame(scene, error, &p.status)) return false;
    if (p.opt.autoplay) {
        autoplay::install(scene, p.opt.frames >= 0, p.opt.novice ? autoplay::Style::Novice : autoplay::Style::Careful);
        p.status.push_back([&scene] { return autoplay::status(scene); });
    }
    times.mark("scene");
    return true;
}

} // namespace

// Must run before openStore, which relies on the directory and on inMemory_ being settled here.
// Failure still returns true, since the game can be played without saving.
bool Runner::prepareDataDir() {
    if (!opt_.dataDir.empty()) eng::Paths::setDataDir(opt_.dataDir);
    std::string reason;
    if (!eng::Paths::ensureDataDir(&reason)) {
        std::cerr << "sylvark: cannot create the data directory " << eng::Paths::dataDir().string() << " (" << reason
                  << "); playing in memory, nothing will be saved\n";
        inMemory_ = true;
        return true;
    }
    eng::Log::attachFile(eng::Paths::dataDir() / "sylvark.log");
    return true;
}

bool Runner::openStore() {
    if (inMemory_) return true;  // already said: the store works in memory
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
    // Committed at once, before any frame runs, so the game starts with these values already
    // stored.
    prefs.commit();
    return true;
}

int Runner::run() {
    Sylvark::resetSharedState();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    StartupTimes startup;
    // The first frame's texts need the font: found and read while the store, the tables and
    // the window are made.
    if (!opt_.headless && !opt_.printPrefs) eng::Fonts::prepareInBackground();
    if (!prepareDataDir()) return 1;
    openStore();
    applySetPrefs();
    startup.mark("store");
    if (opt_.printPrefs) {
        for (const auto& [k, v] : eng::Prefs::instance().all()) std::cout << k << "=" << v << "\n";
        eng::Prefs::instance().close();
        return 0;
    }

    auto& replay = eng::Replay::instance();
    if (!opt_.replay.empty()) {
        std::string err = replay.startReplay(opt_.replay);
        if (!err.empty()) {
            std::cerr << "sylvark: cannot replay " << opt_.replay << ": " << err << "\n";
            return 1;
        }
        eng::Random::seed(replay.header().seed);
    } else {
        eng::Random::seed(opt_.seedGiven ? opt_.seed : static_cast<uint64_t>(std::random_device{}()));
    }

    // What the frames use lives on the heap: in the browser they run after run() has handed
    // its stack back to the page.
    auto p = std::make_shared<Playing>();
    p->opt = opt_;
    const Options& opt = p->opt;
    bool& headless = p->headless;
    headless = opt.headless;
    // The tables, the systems and the home scene need neither the window nor its context, so
    // a helper makes them while the window and its driver start here (SDL keeps the window on
    // this thread); the renderer gets the window once both are done. Headless, nothing starts
    // beside them and they are made in line.
    std::string error;
    bool built = false;
    std::exception_ptr buildFailure;
    StartupTimes buildTimes;
    auto build = [&] {
        try {
            built = buildHome(*p, error, buildTimes);
        } catch (...) {
            buildFailure = std::current_exception();
        }
    };
    std::unique_ptr<eng::Window>& window = p->window;
    if (!headless) {
        // Read from the store and set before the helper starts: it writes to the store, and
        // reads the environment.
        const WindowSettings ws = windowSettings(opt);
        eng::Window::setWindowClass(SYLVARK_APP_ID);
        eng::Worker building([&build] { withOwnLocale(build); });
        std::string reason;
        window = eng::Window::open("Sylvark", ws.width, ws.height, &reason);
        if (!window) {
            std::cout << "sylvark: " << reason << "; running headless" << std::endl;
            headless = true;
        } else {
            window->setIcon(icon::render(64), 64);
            if (ws.fullscreen) window->setFullscreen(true);
            eng::Input::instance().setScreenSize(window->width(), window->height());
        }
        startup.mark("window");
        building.join();
    } else {
        build();
    }
    if (buildFailure) std::rethrow_exception(buildFailure);
    startup.merge(buildTimes);
    if (!built) {
        std::cerr << "sylvark: " << error << "\n";
        return 1;
    }
    if (window) eng::ui::attachWindow(*p->renderer, *window);

    // Headless runs and replays step a fixed frame time; a window measures real frames unless
    // --fps fixes them.
    p->fixedStep = headless || opt.fps.has_value() || replay.isReplaying();
    double fps = opt.fps.value_or(replay.isReplaying() && replay.header().fps > 0 ? replay.header().fps : 60.0);
    p->frameSeconds = static_cast<float>(1.0 / fps);

    if (!opt.record.empty()) {
        eng::ReplayHeader header;
        header.seed = eng::Random::currentSeed();
        header.fps = p->fixedStep ? static_cast<float>(fps) : 0.0f;
        auto size = eng::Input::instance().screenSize();
        header.screenWidth = size.x;
        header.screenHeight = size.y;
        std::string err = replay.startRecording(opt.record, header);
        if (!err.empty()) {
            std::cerr << "sylvark: cannot record to " << opt.record << ": " << err << "\n";
            return 1;
        }
    }

    // Losing the window (minimised, focus gone) is the desktop's "pause": progress reaches
    // the disk for good, and the game hears about it.
    eng::Window* win = window.get();
    p->pauseListener = eng::Input::instance().addRawEventListener([win](const SDL_Event& e) {
        if (e.type != SDL_WINDOWEVENT) return;
        bool pause = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED;
        bool resume = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED;
        if (pause && win) saveWindowSettings(*win);
        if (pause || resume) pauseGame(pause);
    });

    eng::Log::info("sylvark started{} with seed {}", headless ? " headless" : "", eng::Random::currentSeed());
    p->startup = std::move(startup);

    p->begin = p->last = Clock::now();
    eng::FrameLoop loop;
    loop.pacing = opt.fast ? eng::FramePacing::Unpaced
                  : headless ? eng::FramePacing::RealTime  // a window is paced by its vsync swap
                             : eng::FramePacing::Display;
    loop.frame = [p]() { return p->frame(); };
    loop.pause = [](bool pause) { pauseGame(pause); };
    loop.save = [] { pauseGame(true); };
    loop.finish = [p] { return p->finish(); };
    g_looping = true;
    return eng::runFrameLoop(std::move(loop));
}

} // namespace app
