/*
 * Lays out, draws and hit-tests the UI, and turns pointer events into button presses. Frames are
 * worked out downwards from a canvas by canvasFrame() and childFrame(); drawing, raycasts and
 * frameOf() share that pair, so a pointer hits a graphic where it is drawn. onInput() handles
 * pointers first, then the keyboard and pad focus, then hover. A press stays in captures_ from
 * Down to Up, which ties the moves and the release to the button it began on.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/render/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng::ui {

namespace {

UiFrame canvasFrame(const Canvas& canvas) {
    UiFrame f;
    float k = canvas.scaleFactor();
    Vec2 half = canvas.screenSize() * 0.5f;
    // Scales first, then moves the origin to the screen centre: at scale 2 on a 1280x720 screen,
    // local (10, 0) lands on (660, 360).
    f.toScreen = glm::scale(glm::translate(Mat4(1.0f), Vec3(half, 0.0f)), Vec3(k, k, 1.0f));
    Vec2 size = canvas.size();
    f.rectMin = -size * 0.5f;
    f.rectMax = size * 0.5f;
    f.pixelScale = k;
    f.canvas = &canvas;
    return f;
}

UiFrame childFrame(const UiFrame& parent, GameObject& child) {
    UiFrame f;
    f.canvas = parent.canvas;
    const Transform& t = child.transform();
    Vec2 parentSize = parent.rectMax - parent.rectMin;
    Vec2 pivotPos;
    if (auto* rt = child.getComponent<RectTransform>()) {
        Vec2 size = rt->sizeIn(parentSize);
        Vec2 aMin = parent.rectMin + rt->anchorMin * parentSize;
        Vec2 aMax = parent.rectMin + rt->anchorMax * parentSize;
        // The pivot picks a point between the anchors, and the local position is an offset from
        // it. In a parent 200 wide, anchors 0 and 1 with pivot 0.5 give -100 + 200 * 0.5 = 0.
        pivotPos = aMin + (aMax - aMin) * rt->pivot + Vec2(t.localPosition());
        // The rectangle is stored relative to the pivot, so rotation and scale turn about it. A
        // width of 180 with pivot 0.5 spans -90 to 90.
        f.rectMin = -rt->pivot * size;
        f.rectMax = (Vec2(1.0f) - rt->pivot) * size;
    } else {
        pivotPos = Vec2(t.localPosition());
        f.rectMin = parent.rectMin;
        f.rectMax = parent.rectMax;
    }
    Mat4 local = glm::translate(Mat4(1.0f), Vec3(pivotPos, 0.0f)) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.0f), t.localScale());
    f.toScreen = parent.toScreen * local;
    // The second column is the local y axis in screen pixels, so its length includes the scale of
    // every ancestor: a child scaled by 2 under a canvas at 1.5 gets 3.
    f.pixelScale = glm::length(Vec2(f.toScreen[1]));
    return f;
}

// Appends in paint order: an object's own graphics come before its children's, so children cover
// their parent and later siblings cover earlier ones. frontHit() and the focus search walk the
// reverse of this order and must change with it. Only children are tested for being active; the
// caller answers for the root.
void collect(GameObject& g, const UiFrame& frame, std::vector<UiSystem::Node>& out) {
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && !gr->destroyed() && gr->enabled()) out.push_back({gr, frame});
    for (Transform* ch : g.transform().children()) {
        GameObject& child = ch->gameObject();
        if (!child.activeInHierarchy() || child.destroyed()) continue;
        if (child.getComponent<Canvas>()) continue;  // a nested canvas draws as its own root
        collect(child, childFrame(frame, child), out);
    }
}

// The front-most raycast target under `screen` in the subtree of `g`, as the drawing list would
// meet it walked from its back: the subtrees of the children last to first, then the object's
// own graphics last to first. Stops at the first hit, so a pointer query builds no list.
Graphic* frontHit(GameObject& g, const UiFrame& frame, Vec2 screen) {
    const auto& kids = g.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        GameObject& child = (*it)->gameObject();
        if (!child.activeInHierarchy() || child.destroyed()) continue;
        if (child.getComponent<Canvas>()) continue;  // a nested canvas is a root of its own
        if (Graphic* hit = frontHit(child, childFrame(frame, child), screen)) return hit;
    }
    const auto& own = g.components();
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        auto* gr = dynamic_cast<Graphic*>(it->get());
        if (!gr || gr->destroyed() || !gr->enabled() || !gr->raycastTarget) continue;
        Vec2 local;
        // A frame that cannot be inverted is never hit, and local is read only after the
        // conversion succeeds.
        if (frame.toLocalPoint(screen, local) && gr->hit(frame, local)) return gr;
    }
    return nullptr;
}

// Enabled canvases of the scene, back to front: sorting layer, then order, then creation.
void canvasesInOrder(Scene& scene, std::vector<Canvas*>& list) {
    list.clear();
    for (Canvas* c : Registry<Canvas>::of(scene).items())
        if (c->isActiveAndEnabled()) list.push_back(c);
    // Creation order settles full ties, as std::sort does not keep equal elements in place and
    // canvases could otherwise swap between frames.
    std::sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
}

} // namespace

UiSystem::UiSystem() { order = -50; }

// Packs pointer and button into one key: pointer 2 with button 1 gives 17, and 17 / 8 gives back
// pointer 2, which the Move case relies on. Buttons above 7 share the last slot.
int UiSystem::captureKey(const PointerEvent& e) { return e.pointerId * 8 + std::clamp(e.button, 0, 7); }

UiSystem& UiSystem::ensure(Scene& scene) { return scene.ensureSystem<UiSystem>(); }

// The result is a member list that the next call clears and refills, so use it before calling
// again.
const std::vector<UiSystem::Node>& UiSystem::buildNodes(Scene& scene) {
    nodes_.clear();
    canvasesInOrder(scene, canvases_);
    for (Canvas* c : canvases_) collect(c->gameObject(), canvasFrame(*c), nodes_);
    return nodes_;
}

void UiSystem::canvasesBackToFront(Scene& scene, std::vector<Canvas*>& out) { canvasesInOrder(scene, out); }

// Recurses up to the nearest canvas and composes the frames on the way back. Returns false,
// leaving out untouched, when that canvas is not active and enabled or there is none. The object's
// own active state is not tested.
bool UiSystem::frameOf(GameObject& object, UiFrame& out) {
    // Down from the canvas above through each parent, without a list of them: the focus asks
    // this of every button every frame.
    if (auto* canvas = object.getComponent<Canvas>()) {
        if (!canvas->isActiveAndEnabled()) return false;
        out = canvasFrame(*canvas);
        return true;
    }
    Transform* parent = object.transform().parent();
    if (!parent) return false;
    UiFrame f;
    if (!frameOf(parent->gameObject(), f)) return false;
    out = childFrame(f, object);
    return true;
}

// Gives the centre of the object's rectangle, not its pivot, in canvas units; an object with no
// usable canvas gets its world position instead.
Vec3 UiSystem::layoutPosition(Transform& t) {
    UiFrame f;
    if (!frameOf(t.gameObject(), f) || !f.canvas) return t.position();
    const Vec2 screen = f.toScreenPoint((f.rectMin + f.rectMax) * 0.5f);
    Vec3 local = f.canvas->screenToLocal(Vec3(screen, 0.0f));
    local.z = 0.0f;
    return local;
}

Graphic* UiSystem::raycast(Scene& scene, Vec2 screen) {
    canvasesInOrder(scene, canvases_);
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if (Graphic* hit = frontHit((*it)->gameObject(), canvasFrame(**it), screen)) return hit;
    return nullptr;
}

namespace {
// Climbs from the graphic to the nearest enabled button, so a label inside a button presses that
// button. The canvas object's own button still counts, but nothing above it. A button that is not
// interactable is returned too; the Down case sorts that out.
Button* buttonAbove(Graphic* g) {
    if (!g) return nullptr;
    for (Transform* t = &g->transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (auto* b = o.getComponent<Button>(); b && b->enabled()) return b;
        if (o.getComponent<Canvas>()) break;
    }
    return nullptr;
}
} // namespace

Button* UiSystem::buttonAt(Scene& scene, Vec2 screen) { return buttonAbove(raycast(scene, screen)); }

bool UiSystem::handlePointer(Scene& scene, PointerEvent& e) {
    if (e.pointerId == 0) {
        mouseKnown_ = true;
        mouse_ = e.position;
    }
    switch (e.type) {
    case PointerEvent::Type::Down: {
        Graphic* hit = raycast(scene, e.position);
        // With no graphic hit, the event stays unconsumed and no capture is made, so the matching
        // Up returns false as well.
        if (!hit) return false;
        e.consumedByUi = true;
        Button* b = buttonAbove(hit);
        if (b && (!b->interactable || e.button != 0)) b = nullptr;  // only the primary button clicks
        if (b) b->pressedDown = true;
        // Captured even with a null button: a press on a plain panel still claims the pointer's
        // moves and its release.
        captures_[captureKey(e)] = Capture{Handle<Button>(b)};
        return true;
    }
    case PointerEvent::Type::Move: {
        // A move carries no button: it belongs to every press of that pointer.
        bool taken = false;
        for (auto& [key, cap] : captures_) {
            if (key / 8 != e.pointerId) continue;
            taken = true;
            // The pressed look follows whether the pointer is still over its button.
            if (Button* b = cap.button.get()) b->pressedDown = buttonAt(scene, e.position) == b;
        }
        if (taken) e.consumedByUi = true;
        return taken;
    }
    case PointerEvent::Type::Up: {
        auto it = captures_.find(captureKey(e));
        if (it == captures_.end()) return false;
        e.consumedByUi = true;
        // Copied out because erase() invalidates the iterator; the capture is already gone when
        // click() runs.
        Handle<Button> pressed = it->second.button;
        captures_.erase(it);
        if (Button* b = pressed.get()) {
            b->pressedDown = false;
            // A click needs the release over the button that was pressed; sliding off before
            // letting go cancels it.
            if (buttonAt(scene, e.position) == b) b->click();
        }
        return true;
    }
    }
    return false;
}

void UiSystem::onInput(Scene& scene) {
    for (PointerEvent& e : Input::instance().pointerEvents()) handlePointer(scene, e);
    focus_.step(scene, *this, Input::instance());
    // Hover only means something for a mouse; touches never hover.
    if (!mouseKnown_) return;
    // Tested again on every call from the last known position, so hover also changes when a button
    // moves under a resting mouse.
    Button* now = buttonAt(scene, mouse_);
    Button* before = hovered_.get();
    if (now == before) return;
    if (before) before->hovered = false;
    if (now) now->hovered = true;
    hovered_ = Handle<Button>(now);
}

namespace {
std::shared_ptr<Texture> makeDisc(int size) {
    eng::Image img(size, size);
    float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres: with size 128, x = 0 lies 63.5 from the middle.
            float d = glm::length(Vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r));
            float a = std::clamp(r - d, 0.0f, 1.0f);  // one pixel of soft edge
            img.set(x, y, Rgba{255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    return std::make_shared<Texture>(std::move(img));
}
} // namespace

void UiSystem::drawScreen(Scene& scene, ScreenPainter& painter) {
    // Painted before the canvases, so UI graphics cover the joystick.
    if (Joystick* j = Joystick::find(scene); j && j->isActiveAndEnabled() && j->dragActive()) {
        if (!disc_) disc_ = makeDisc(128);
        float r = j->radiusPixels();
        Vec2 o = j->dragOrigin(), k = o + j->knobOffset();
        painter.rect(o - Vec2(r), o + Vec2(r), joystickBaseColor, disc_.get());
        painter.rect(k - Vec2(r * 0.45f), k + Vec2(r * 0.45f), joystickKnobColor, disc_.get());
    }
    // Looks are refreshed before the graphics are drawn, and the focus mark goes on last, over
    // everything.
    for (Button* b : Registry<Button>::of(scene).items()) b->refreshLook();
    for (const Node& n : buildNodes(scene)) n.graphic->draw(n.frame, painter);
    focus_.drawMark(painter);
}

} // namespace eng::ui
