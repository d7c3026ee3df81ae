#pragma once
// Lays out, hit-tests and draws the canvases of a scene. In the input step (order -50, after the
// platform events and before the joystick) it takes pointer presses that land on a UI object
// (marking them consumedByUi, so a click on a button never also drives the joystick), follows
// each such pointer to its release and clicks the button it was pressed on if it is released
// over it. Drawing happens in the renderer's screen pass; headless runs only do the input part.
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/FocusNavigator.h"

#include <memory>
#include "engine/ui/Graphic.h"

#include <unordered_map>
#include <vector>

namespace eng::ui {

class Button;
class Canvas;

class UiSystem : public SceneSystem, public ScreenLayer {
public:
    UiSystem();
    static UiSystem& ensure(Scene& scene);

    void onInput(Scene& scene) override;
    // Handles one pointer event (marks it consumed when the UI takes it). True when taken.
    bool handlePointer(Scene& scene, PointerEvent& e);

    // The front-most raycast-target graphic under a screen point, or null.
    Graphic* raycast(Scene& scene, Vec2 screen);
    // The button a press at the point would go to (the first button at or above the hit graphic).
    Button* buttonAt(Scene& scene, Vec2 screen);
    bool isPointerOverUi(Scene& scene, Vec2 screen) { return raycast(scene, screen) != nullptr; }

    // Where an object under a canvas sits now; false when it is not under an enabled canvas.
    static bool frameOf(GameObject& object, UiFrame& out);
    // Where an object is seen: for one under an enabled canvas, the middle of its laid-out
    // rectangle in the canvas's own units (centre origin, z 0), wherever its anchors put it;
    // otherwise its world position.
    static Vec3 layoutPosition(Transform& t);

    // Draws the canvases, and under them the virtual joystick while a drag steers it.
    void drawScreen(Scene& scene, ScreenPainter& painter) override;
    Color joystickBaseColor{1.0f, 1.0f, 1.0f, 0.22f};
    Color joystickKnobColor{1.0f, 1.0f, 1.0f, 0.55f};

    // Keyboard and gamepad focus over the open panel (stepped after the pointers).
    FocusNavigator& focus() { return focus_; }

    struct Node {
        Graphic* graphic;
        UiFrame frame;
    };
    // Graphics in drawing order (back to front) over every enabled canvas of the scene.
    const std::vector<Node>& buildNodes(Scene& scene);
    // Enabled canvases of the scene, back to front: sorting layer, then order, then creation.
    static void canvasesBackToFront(Scene& scene, std::vector<Canvas*>& out);

private:
    struct Capture {
        Handle<Button> button;
    };
    // Presses are followed per pointer and button, as the platform reports them.
    static int captureKey(const PointerEvent& e);
    std::unordered_map<int, Capture> captures_;
    std::vector<Node> nodes_;
    std::vector<Canvas*> canvases_;
    std::shared_ptr<Texture> disc_;  // the joystick's base and knob
    bool mouseKnown_ = false;
    Vec2 mouse_{0.0f};
    Handle<Button> hovered_;
    FocusNavigator focus_;
};

} // namespace eng::ui
