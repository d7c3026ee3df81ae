// Opens the real window (run under xvfb-run), starts the promotion server on the sample folder,
// lets the game fetch the record and the animations, and writes screenshots of the promotion
// display while it plays: the two players must show pictures that change between shots.
#include "content/prefabs/promo/PromoPrefabs.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "game/services/promotion/GifNet.h"
#include "game/services/promotion/GifPlayer.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/net/NetTestUtil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace eng;

namespace {

int failures = 0;
// Prints one line for a check and counts a failure without stopping, so the steps after it still
// run; the count decides the exit code at the end of main.
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// Builds a 220 by 64 button centred at height y in its parent. The label is stretched over the
// whole button, so it is taken out of raycasts and the pointer reaches the image that belongs to
// the button.
ui::Button* linkButton(Scene& s, Transform* parent, const char* name, const char* text, float y) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<ui::RectTransform>(Vec2(220.0f, 64.0f));
    g->transform().setLocalPosition(Vec3(0.0f, y, 0.0f));
    g->addComponent<ui::Image>()->color = rgb(0x7A4E2D);
    auto* b = g->addComponent<ui::Button>();
    GameObject* t = s.createObject("Text", &g->transform());
    t->addComponent<ui::RectTransform>()->stretch();
    t->addComponent<ui::Text>(text, 26)->raycastTarget = false;
    return b;
}

void buildHome(Scene& scene) {
    GameObject* cam = scene.createObject("Main Camera");
    cam->transform().setPosition({0, 6, -10});
    cam->transform().setEulerAngles({25, 0, 0});
    cam->addComponent<Camera>();
    scene.createObject("Ground")->addComponent<MeshRenderer>(PrimitiveType::Plane, rgb(0x6E8B3D))->transform().setLocalScale({8, 1, 8});
    auto* keep = scene.createObject("Keep")->addComponent<MeshRenderer>(PrimitiveType::Box, rgb(0xB5651D));
    keep->transform().setPosition({-1.5f, 1.0f, 2.0f});
    keep->transform().setLocalScale({2.0f, 2.0f, 2.0f});
}

// Pixels that differ inside a screen rectangle of two captures.
int changedPixels(const Image& a, const Image& b, Vec2 lo, Vec2 hi) {
    // Captures of different sizes cannot be compared pixel by pixel. The caller keeps a maximum
    // that starts at 0, so this -1 never counts as movement.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    // The bounds are truncated and the upper one is left out: x from 10.7 to 14.2 covers columns
    // 10 to 13.
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
            // With 720 rows, y 0 reads row 719 and y 719 reads row 0.
            const int row = a.height - 1 - y;  // captures are top-down, screen points bottom-up
            // Players may reach past the screen edge, and those pixels are skipped. No test of y
            // against the height is needed: with 720 rows, y 720 already gives row -1.
            if (x < 0 || y < 0 || x >= a.width || row < 0) continue;
            if (!(a.at(x, row) == b.at(x, row))) ++n;
        }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    // Declared first, so it is destroyed last, after the window and the server. registerAll needs
    // its resources before any prefab is loaded.
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    const std::string out = argc > 1 ? argv[1] : "promo_view.png";
    // Drops the last four characters whatever they are: "shots/a.png" gives "shots/a", and then
    // "shots/a_later.png". A shorter name is kept whole, since the unsigned subtraction would wrap
    // round.
    const std::string stem = out.substr(0, out.size() >= 4 ? out.size() - 4 : out.size());
    const std::string later = stem + "_later.png";
    const std::string about = stem + "_about.png";

    nettest::TempDir data("promo-view");
    Paths::setDataDir(data.path);
    // The store is a file in this run's temporary folder, so nothing saved by another run can
    // alter what is shown.
    Prefs::instance().open(data.path / "prefs.db");
    nettest::PromoServer server(Paths::contentDir() / "promo");
    if (server.port() <= 0) {
        std::printf("FAILED: promotion server did not start: %s\n", server.firstLine().c_str());
        return 1;
    }
    ServiceSettings settings;
    // The port is known only once the server runs, so the host is put together here. It becomes
    // current before the scene and the ad manager are set up.
    settings.promoHost = "http://127.0.0.1:" + std::to_string(server.port());
    ServiceSettings::setCurrent(settings);

    std::string reason;
    auto window = Window::open("Sylvark promotion", 1280, 720, &reason);
    if (!window) {
        std::printf("FAILED: no window: %s\n", reason.c_str());
        return 1;
    }
    {
        // This block ends the scene before the store is closed below, and while the window its
        // presentation was installed on still exists.
        Scene scene;
        scene.makeCurrent();
        InputSystem::ensure(scene);
        Renderer& renderer = ui::installPresentation(scene, window.get());
        buildHome(scene);
        GameObject* canvasObj = scene.createObject("Canvas");
        canvasObj->addComponent<ui::Canvas>();
        GameObject* display = scene.instantiate(Resources::load(promo_prefabs::kPromoDisplay), &canvasObj->transform());
        check(display != nullptr, "promotion display built");
        // A display that could not be built gives an empty list, so the run goes on to report the
        // later checks instead of following a null pointer.
        auto players = display ? display->getComponentsInChildren<GifPlayer>() : std::vector<GifPlayer*>{};
        GameObject* panel = scene.createObject("SettingsLinks", &canvasObj->transform());
        panel->addComponent<ui::RectTransform>(Vec2(240.0f, 160.0f));
        ui::Button* more = linkButton(scene, &panel->transform(), "MoreGames", "更多游戏 More", 40.0f);
        ui::Button* review = linkButton(scene, &panel->transform(), "Review", "评价 Review", -40.0f);

        IronManager* iron = IronManager::Instance();
        iron->SetTowButton(more, review);
        iron->Init();

        // A player counts as playing once its _ironGifInfo is set. An empty list is not playing;
        // otherwise a missing display would pass the check below.
        auto playing = [&] {
            for (auto* p : players)
                if (!p->_ironGifInfo) return false;
            return !players.empty();
        };
        // The limit is 30 s of real time, because the downloads do not follow scene time. Each
        // pass advances the scene by 1/60 s and sleeps 5 ms, which leaves the server and the
        // transfers time to work.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!playing() && std::chrono::steady_clock::now() < deadline) {
            scene.step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        check(playing(), "both animations loaded from the server and playing");
        check(more->gameObject().activeSelf() && review->gameObject().activeSelf(), "both link buttons shown");
        // 45 frames are 0.75 s of scene time before the reference picture is taken.
        scene.runFrames(45, 1.0f / 60.0f);
        std::string why;
        check(renderer.screenshot(out, &why), "screenshot " + out + " " + why);
        Image first = renderer.capture();
        // Over two seconds (longer than either loop) each player's picture must change.
        std::vector<int> mostChanged(players.size(), 0);
        // Twelve shots ten frames apart span 120 frames, 2 s of scene time. Each is compared with
        // the first capture and the largest difference is kept, so a shot that lands on the first
        // picture of a loop again does not hide the movement seen in the others.
        for (int shot = 0; shot < 12; ++shot) {
            scene.runFrames(10, 1.0f / 60.0f);
            Image now = renderer.capture();
            for (size_t i = 0; i < players.size(); ++i) {
                ui::UiFrame f;
                // A player without a frame on screen is skipped; if that happens in every shot its
                // maximum stays 0 and the check below fails.
                if (!ui::UiSystem::frameOf(players[i]->gameObject(), f)) continue;
                // The two corners may change order on their way to screen points, so the lower and
                // upper bounds are sorted per axis; changedPixels would count nothing between
                // reversed bounds.
                const Vec2 lo = glm::min(f.toScreenPoint(f.rectMin), f.toScreenPoint(f.rectMax));
                const Vec2 hi = glm::max(f.toScreenPoint(f.rectMin), f.toScreenPoint(f.rectMax));
                mostChanged[i] = std::max(mostChanged[i], changedPixels(first, now, lo, hi));
            }
        }
        check(renderer.screenshot(later, &why), "screenshot " + later + " " + why);
        for (size_t i = 0; i < players.size(); ++i)
            check(mostChanged[i] > 50, "animation " + players[i]->_ironGifInfo->Img + " moves (up to " +
                                           std::to_string(mostChanged[i]) + " pixels changed)");

        // Nine quick taps on the hidden corner button open the about panel.
        Transform* touchT = display ? display->transform().find("AboutTouch") : nullptr;
        GameObject* touch = touchT ? &touchT->gameObject() : nullptr;
        ui::Button* tap = touch ? touch->getComponent<ui::Button>() : nullptr;
        check(tap != nullptr, "hidden about button present");
        // Six frames after each tap put the taps 0.1 s apart, 0.9 s for all nine. Without a button
        // the loop does not run, and the missing panel is reported below.
        for (int i = 0; tap && i < 9; ++i) {
            tap->click();
            scene.runFrames(6, 1.0f / 60.0f);
        }
        scene.runFrames(10, 1.0f / 60.0f);
        check(scene.find("AboutPanel") != nullptr, "about panel opened");
        check(renderer.screenshot(about, &why), "screenshot " + about + " " + why);
    }
    Prefs::instance().close();
    std::printf("%s\n", failures ? "FAILED" : "passed");
    // Failed checks all lead to exit code 1, however many there were, so the caller need not read
    // the printed lines.
    return failures ? 1 : 0;
}
