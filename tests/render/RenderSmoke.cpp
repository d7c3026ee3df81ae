// Opens the real window (run under xvfb-run), renders a small scene with meshes, 3D text,
// particles and UI, writes a screenshot and checks that it shows them.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <set>

using namespace eng;

namespace {

// Counts failed checks for the whole run; main turns it into the exit code after the last check.
int failures = 0;
// Reports and carries on instead of aborting, so one run lists all the failing checks it reaches.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// The objects here are tied to numbers in main: the mesh and text counts, the sampled pixels and
// their colours. Moving, recolouring or adding an object means updating those checks too.
void buildScene(Scene& scene) {
    GameObject* cam = scene.createObject("Main Camera");
    cam->transform().setPosition({0, 5, -9});
    cam->transform().setEulerAngles({22, 0, 0});
    cam->addComponent<Camera>();

    auto* ground = scene.createObject("Ground")->addComponent<MeshRenderer>(PrimitiveType::Plane, rgb(0x6E8B3D));
    ground->transform().setLocalScale({6, 1, 6});

    auto* crate = scene.createObject("Crate")->addComponent<MeshRenderer>(PrimitiveType::Box, rgb(0xB5651D));
    crate->transform().setPosition({-2.2f, 0.5f, 0});
    crate->transform().setEulerAngles({0, 30, 0});

    // A tree from two primitives by parenting.
    GameObject* tree = scene.createObject("Tree");
    tree->transform().setPosition({2.0f, 0, 1.5f});
    auto* trunk = scene.createObject("Trunk", &tree->transform())->addComponent<MeshRenderer>(PrimitiveType::Cylinder, rgb(0x6B4423));
    // The cylinder mesh reaches from -1 to 1 in y, so a scale of 0.6 gives a trunk 1.2 high, and
    // centring it at 0.6 puts its foot on the ground.
    trunk->transform().setLocalPosition({0, 0.6f, 0});
    trunk->transform().setLocalScale({0.35f, 0.6f, 0.35f});
    auto* crown = scene.createObject("Crown", &tree->transform())->addComponent<MeshRenderer>(PrimitiveType::Cone, rgb(0x2E7D32));
    // The cone mesh is 1 high, so scaled by 2.2 it spans 1.1 to 3.3 and overlaps the trunk's top
    // at 1.2, leaving no gap.
    crown->transform().setLocalPosition({0, 2.2f, 0});
    crown->transform().setLocalScale({1.8f, 2.2f, 1.8f});

    auto* ball = scene.createObject("Ball")->addComponent<MeshRenderer>(PrimitiveType::Sphere, rgb(0xE0E0E0));
    ball->transform().setPosition({0, 0.6f, 2.5f});
    ball->transform().setLocalScale(Vec3(1.2f));
    auto* hero = scene.createObject("Hero")->addComponent<MeshRenderer>(PrimitiveType::Capsule, rgb(0x3F51B5));
    hero->transform().setPosition({0.2f, 1.0f, -1.0f});
    // An alpha below 1 makes the material transparent, so the scene also covers blended meshes.
    auto* glass = scene.createObject("Ghost")->addComponent<MeshRenderer>(PrimitiveType::Box, Color(0.9f, 0.2f, 0.2f, 0.45f));
    glass->transform().setPosition({-0.9f, 0.8f, -2.5f});
    glass->transform().setLocalScale({1.2f, 1.6f, 0.4f});

    // A mirrored box (negative scale) around a yellow ball: with its winding handled, the box's
    // outside hides the ball; culled the wrong way, the ball would show through.
    auto* mirror = scene.createObject("Mirrored")->addComponent<MeshRenderer>(PrimitiveType::Box, rgb(0x8E24AA));
    mirror->transform().setPosition({3.6f, 0.7f, -3.0f});
    mirror->transform().setLocalScale({-1.2f, 1.2f, 1.2f});
    auto* inner = scene.createObject("Inner")->addComponent<MeshRenderer>(PrimitiveType::Sphere, rgb(0xFFFF00));
    inner->transform().setPosition({3.6f, 0.7f, -3.0f});
    // The ball's radius is 0.35 and the box's half size 0.6, so the ball fits entirely inside and
    // can show only if the box's near faces are missing.
    inner->transform().setLocalScale(Vec3(0.7f));

    // Behind the camera: culled, never drawn.
    scene.createObject("Behind")->addComponent<MeshRenderer>(PrimitiveType::Box)->transform().setPosition({0, 5, -30});

    GameObject* label = scene.createObject("Label3D");
    label->transform().setPosition({-2.2f, 1.6f, 0});
    auto* tm = label->addComponent<TextMesh>();
    tm->setText("木材 +12");
    tm->color = rgb(0xFFEB3B);
    tm->characterSize = 0.6f;

    GameObject* chips = scene.createObject("Chips");
    chips->transform().setPosition({2.0f, 1.2f, 1.5f});
    auto* ps = chips->addComponent<ParticleSystem>();
    ps->startColor = rgb(0xFFD54F);
    ps->endColor = rgb(0xFFD54F, 0.0f);
    ps->burstCount = 40;
    // The ten frames before the first screenshot last about 0.17 s, so a 2 s life keeps the chips
    // alive for the particle check.
    ps->startLifetime = 2.0f;
    ps->duration = 2.0f;
    ps->gravityModifier = 0.1f;
    ps->startSize = 0.25f;
    ps->play();

    // UI: a panel with a radial image, a label and a button.
    GameObject* canvasObj = scene.createObject("Canvas");
    canvasObj->addComponent<ui::Canvas>();
    GameObject* bar = scene.createObject("Bar", &canvasObj->transform());
    auto* barRect = bar->addComponent<ui::RectTransform>(Vec2(360, 40), Vec2(0.5f, 1.0f));
    barRect->pivot = {0.5f, 1.0f};
    // With anchor and pivot both at the top centre, the bar spans 180 px to either side of the
    // middle and 20 to 60 px below the top edge.
    bar->transform().setLocalPosition({0, -20, 0});
    auto* barImg = bar->addComponent<ui::Image>();
    barImg->color = Color(0.1f, 0.1f, 0.1f, 0.7f);
    GameObject* fill = scene.createObject("Fill", &bar->transform());
    fill->addComponent<ui::RectTransform>()->stretch();
    auto* fillImg = fill->addComponent<ui::Image>();
    fillImg->color = rgb(0x43A047);
    fillImg->setFilled(ui::Image::FillMethod::Horizontal, ui::Image::Left);
    // 0.65 of 360 px is 234 px, so the green runs from 180 px left of the centre to 54 px right of
    // it. The samples in main at -170 and +170 fall on either side of that end.
    fillImg->setFillAmount(0.65f);
    GameObject* text = scene.createObject("Level", &bar->transform());
    text->addComponent<ui::RectTransform>()->stretch();
    auto* label2 = text->addComponent<ui::Text>("Level 7 关卡", 26);
    label2->color = Color(1.0f);

    GameObject* marker = scene.createObject("Marker", &canvasObj->transform());
    marker->addComponent<ui::RectTransform>(Vec2(110, 110));
    marker->transform().setLocalPosition({-480, 200, 0});
    auto* radial = marker->addComponent<ui::Image>();
    radial->color = rgb(0xFF7043);
    radial->setFilled(ui::Image::FillMethod::Radial360, ui::Image::RadialTop);
    radial->setFillAmount(0.7f);

    // A sprite: a checkerboard picture, left half red, right half white squares.
    eng::Image pic(64, 64);
    // Squares are 16 px, four to a side, and white where column plus row is odd. The top-left
    // square is red (0 + 0); the bottom row starts white (0 + 3), then red (1 + 3).
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pic.set(x, y, ((x / 16 + y / 16) % 2) ? Rgba{255, 255, 255, 255} : Rgba{200, 30, 30, 255});
    GameObject* icon = scene.createObject("Icon", &canvasObj->transform());
    icon->addComponent<ui::RectTransform>(Vec2(128, 128), Vec2(0.0f, 0.0f))->pivot = {0.0f, 0.0f};
    icon->transform().setLocalPosition({20, 20, 0});
    icon->addComponent<ui::Image>()->sprite = Sprite::fromImage(std::move(pic));

    GameObject* button = scene.createObject("UpBut", &canvasObj->transform());
    auto* br = button->addComponent<ui::RectTransform>(Vec2(200, 64), Vec2(1.0f, 0.0f));
    br->pivot = {1.0f, 0.0f};
    // Anchored and pivoted at the bottom-right corner, the button covers 24 to 224 px from the
    // right edge and 24 to 88 px from the bottom.
    button->transform().setLocalPosition({-24, 24, 0});
    button->addComponent<ui::Image>()->color = rgb(0x1E88E5);
    button->addComponent<ui::Button>();
    GameObject* btext = scene.createObject("Text", &button->transform());
    btext->addComponent<ui::RectTransform>()->stretch();
    btext->addComponent<ui::Text>("升级 Upgrade", 24);
}

// Holds tightly packed RGB rows, top row first as in the file. An empty px means that loading
// failed, and callers test for that before sampling.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Flips y so that callers can use the engine's bottom-up screen coordinates: in a 720-row
    // picture, 0 reads row 719. x and yFromBottom must lie inside the picture.
    const unsigned char* at(int x, int yFromBottom) const { return &px[(static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 3]; }
};

Png loadPng(const char* path) {
    Png p;
    int n = 0;
    // The final 3 makes stb_image deliver three channels whatever the file holds, which the index
    // arithmetic in at() relies on; n receives the file's own channel count.
    unsigned char* d = stbi_load(path, &p.w, &p.h, &n, 3);
    if (d) {
        // The pixels are copied into the vector because stb_image's buffer has to be released with
        // its own function.
        p.px.assign(d, d + static_cast<size_t>(p.w) * p.h * 3);
        stbi_image_free(d);
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "render_smoke.png";
    std::string reason;
    auto window = Window::open("Sylvark render smoke", 1280, 720, &reason);
    if (!window) {
        std::printf("FAILED: no window: %s\n", reason.c_str());
        return 1;
    }
    std::printf("GL renderer: %s\n", window->glRenderer().c_str());
    // Declared outside the block so that the result survives it. The block ends the scene, and
    // with it the renderer that was given the raw window pointer, before the window is closed
    // below.
    int code = 0;
    {
        Scene scene;
        InputSystem::ensure(scene);
        Renderer& renderer = ui::installPresentation(scene, window.get());
        buildScene(scene);
        scene.runFrames(10, 1.0f / 60.0f);
        check(Screen::width() == window->width() && Screen::height() == window->height(), "screen size follows the window");
        // The nine are ground, crate, trunk, crown, ball, hero, ghost, mirrored box and the ball
        // inside it. That inner ball counts although it is hidden, since only the mesh behind the
        // camera is culled.
        check(renderer.stats().meshesDrawn == 9 && renderer.stats().meshesCulled == 1, "meshes in view drawn, the one behind culled");
        check(renderer.stats().textMeshes == 1, "3D text drawn");
        check(renderer.stats().particles > 0, "particles drawn");

        std::string why;
        check(renderer.screenshot(out, &why), ("screenshot written " + why).c_str());
        Png png = loadPng(out);
        check(png.w == window->width() && png.h == window->height(), "screenshot has the window's size");
        if (!png.px.empty()) {
            std::set<unsigned> colours;
            double sum = 0, sum2 = 0;
            // One pass gathers what both blank-picture checks need: the distinct colours, each
            // packed into a 24-bit number, and the sums for the brightness spread.
            for (size_t i = 0; i < png.px.size(); i += 3) {
                colours.insert(png.px[i] << 16 | png.px[i + 1] << 8 | png.px[i + 2]);
                double l = png.px[i] * 0.3 + png.px[i + 1] * 0.59 + png.px[i + 2] * 0.11;
                sum += l;
                sum2 += l * l;
            }
            double n = static_cast<double>(png.px.size() / 3);
            // The variance is the mean of the squares minus the square of the mean: half the
            // pixels at 0 and half at 100 give 5000 - 2500 = 2500, a deviation of 50. Rounding can
            // push a uniform picture slightly below zero, so it is clamped before the root.
            double stddev = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
            std::printf("distinct colours %zu, luminance stddev %.1f\n", colours.size(), stddev);
            // A picture of a single clear colour would have one colour and no deviation.
            check(colours.size() > 200, "screenshot is not blank");
            check(stddev > 10.0, "screenshot is not uniform");
            // The button sits in the bottom-right corner, blue.
            const unsigned char* b = png.at(png.w - 24 - 12, 24 + 8);
            // The sample lies 12 px in from the button's right edge and 8 px above its bottom
            // edge. The button's colour has red 30 and blue 229, well inside both limits.
            check(b[2] > 180 && b[0] < 80, "UI button colour at the bottom-right");
            // The bar's fill (green) at the top centre, left part only.
            const unsigned char* f = png.at(png.w / 2 - 170, png.h - 20 - 6);
            const unsigned char* e = png.at(png.w / 2 + 170, png.h - 20 - 6);
            // The fill's colour is 67, 160, 71. Requiring green to exceed red by 40 keeps a merely
            // bright, greyish pixel from passing.
            check(f[1] > 120 && f[1] > f[0] + 40, "horizontal fill drawn on its filled side");
            // The panel behind the fill is dark but partly transparent, so the limit leaves room
            // for some of the scene showing through.
            check(e[1] < 90, "horizontal fill leaves the rest empty");
            // The sky at the top-left corner differs from the ground at the bottom centre.
            const unsigned char* sky = png.at(4, png.h - 4);
            // Sixty pixels up at the middle lies between the icon, which ends at x = 148, and the
            // button, which starts 224 px from the right edge.
            const unsigned char* ground = png.at(png.w / 2, 60);
            check(std::abs(sky[0] - ground[0]) + std::abs(sky[1] - ground[1]) + std::abs(sky[2] - ground[2]) > 60,
                  "sky and ground differ");
            // worldToScreenPoint counts y from the bottom, as at() does, so the result can be used
            // without flipping.
            Vec3 m = Camera::main()->worldToScreenPoint({3.6f, 0.7f, -3.0f});
            const unsigned char* mp = png.at(static_cast<int>(m.x), static_cast<int>(m.y));
            // The box's purple has more blue and red than green. The yellow ball has strong green
            // and no blue, so it fails the first condition.
            check(mp[2] > mp[1] + 30 && mp[0] > mp[1], "mirrored box shows its outside");
            // The sprite's squares, 32 screen pixels each, the bottom-left one white (rows go
            // from the top of the picture, so its last row of squares is at the bottom).
            const unsigned char* s0 = png.at(20 + 16, 20 + 16);
            // The offsets 16 and 48 are the middles of the first and second 32 px squares. A
            // picture drawn upside down would swap them, starting with red.
            const unsigned char* s1 = png.at(20 + 48, 20 + 16);
            check(s0[0] > 240 && s0[1] > 240 && s1[0] > 180 && s1[1] < 60, "sprite drawn upright with its pixels");
        }

        // The debug overlay (F3) with a debug-line source, as the physics view would feed it.
        renderer.addDebugLines([](std::vector<DebugLine>& out) {
            // Eleven parallel lines, 0.05 above the ground plane so that they do not coincide with
            // its surface. Pure magenta is used by nothing else in the scene, so it can be counted
            // in the screenshot.
            for (int i = -5; i <= 5; ++i) out.push_back({{static_cast<float>(i), 0.05f, -3}, {static_cast<float>(i), 0.05f, 5}, {1, 0, 1, 1}});
        });
        Input::instance().injectKey(Key::F3, true);
        scene.step(1.0f / 60.0f);
        // The overlay toggles on the press, not on the release, so it stays on through the second
        // frame, which the screenshot below shows.
        Input::instance().injectKey(Key::F3, false);
        scene.step(1.0f / 60.0f);
        check(renderer.debugOverlay(), "F3 shows the debug overlay");
        std::string overlayPath = std::string(out) + ".overlay.png";
        check(renderer.screenshot(overlayPath), "overlay screenshot written");
        Png ov = loadPng(overlayPath.c_str());
        if (!ov.px.empty()) {
            // Dark panel with light text along the left edge, half-way up (the corners stay the HUD's).
            int light = 0, dark = 0;
            // The sampled band is 52 rows by 292 columns, 15184 pixels. Whatever is not light
            // counts as dark, so the text must be present yet cover less than half of the band.
            for (int y = ov.h / 2 - 26; y < ov.h / 2 + 26; ++y)
                for (int x = 8; x < 300; ++x) {
                    const unsigned char* p = ov.at(x, y);
                    (p[0] > 200 && p[1] > 200 && p[2] > 200 ? light : dark) += 1;
                }
            check(light > 300 && dark > light, "overlay text drawn");
            int magenta = 0;
            // Each comparison adds 0 or 1, so this counts the pixels that are strong in red and
            // blue and weak in green.
            for (size_t i = 0; i < ov.px.size(); i += 3) magenta += ov.px[i] > 200 && ov.px[i + 1] < 60 && ov.px[i + 2] > 200;
            check(magenta > 200, "debug lines drawn");
        }
        // Switched off so that the panel and lines stay out of the captures that follow.
        renderer.setDebugOverlay(false);

        // A drag on the open ground steers the joystick, which shows its base and knob.
        scene.createObject(Joystick::kObjectName)->addComponent<Joystick>();
        // Gives the new joystick a frame with no pointer down, so that the capture below is a
        // reference without the drag.
        scene.step(1.0f / 60.0f);
        Image before = renderer.capture();
        // Press and move are both queued before the next frame, which therefore already sees a 40
        // px drag to the right. Pointer positions count y from the bottom.
        Input::instance().injectPointer(PointerEvent::Type::Down, 1, {300, 300});
        Input::instance().injectPointer(PointerEvent::Type::Move, 1, {340, 300});
        scene.step(1.0f / 60.0f);
        Image held = renderer.capture();
        writePng(held, std::string(out) + ".joystick.png");
        if (!before.empty() && !held.empty()) {
            // Image rows run from the top; the knob sits 40 px right of the press.
            Rgba a = before.at(340, before.height - 1 - 300), b = held.at(340, held.height - 1 - 300);
            // Comparing with the same pixel before the drag makes the check independent of what
            // lies behind the knob.
            check(b.r > a.r + 40 && b.g > a.g + 40 && b.b > a.b + 40, "joystick knob drawn under the drag");
        }
        // The release uses the same pointer id as the press, so the drag has ended before the
        // window changes size.
        Input::instance().injectPointer(PointerEvent::Type::Up, 1, {340, 300});
        scene.step(1.0f / 60.0f);

        // Resizing the window updates the drawable, the screen size and the next frame.
        SDL_SetWindowSize(window->sdlWindow(), 960, 540);
        // The window system may apply the new size later, so frames are run until it is seen. With
        // 200 waits of 10 ms the loop gives up after about two seconds, and the checks below then
        // report the failure.
        for (int i = 0; i < 200 && window->width() != 960; ++i) {
            SDL_Delay(10);
            scene.step(1.0f / 60.0f);
        }
        // One more whole frame is run after the size has changed, so that the capture is of a
        // picture drawn at 960x540.
        scene.step(1.0f / 60.0f);
        check(window->width() == 960 && window->height() == 540, "window resize seen");
        check(Screen::width() == 960 && Screen::height() == 540, "screen size follows the resize");
        Image after = renderer.capture();
        check(after.width == 960 && after.height == 540, "frame after resize has the new size");

        // F11 and close requests arrive as raw platform events.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_F11;
        // The event goes straight to the window instead of through SDL's queue, so neither
        // keyboard focus nor a real key is needed.
        window->handleEvent(key);
        check(window->fullscreen(), "F11 goes full screen");
        // The same event is sent again, without a release between, and must switch back.
        window->handleEvent(key);
        check(!window->fullscreen(), "F11 again leaves full screen");
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        // The event names its window by id, as SDL's own window events do.
        close.window.windowID = SDL_GetWindowID(window->sdlWindow());
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        // Checked first so that the true result below can only come from the event sent in
        // between.
        check(!window->closeRequested(), "no close request yet");
        window->handleEvent(close);
        check(window->closeRequested(), "closing the window asks to quit");
        // Taken after the last check; a failure counted later would not reach the exit code.
        code = failures ? 1 : 0;
    }
    // The window is destroyed before SDL_Quit, because it must not outlive the SDL video system it
    // belongs to.
    window.reset();
    SDL_Quit();
    std::printf("%s\n", code ? "render smoke FAILED" : "render smoke passed");
    return code;
}
