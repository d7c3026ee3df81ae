#include "engine/ui/FocusNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

bool screenRect(Button& b, Vec2& min, Vec2& max) {
    UiFrame f;
    if (!UiSystem::frameOf(b.gameObject(), f)) return false;
    Vec2 a = f.toScreenPoint(f.rectMin), c = f.toScreenPoint(f.rectMax);
    min = glm::min(a, c);
    max = glm::max(a, c);
    return true;
}

// The stick as one of the four directions, or zero inside the threshold.
Vec2 stickDirection(Vec2 s, float threshold) {
    if (glm::length(s) < threshold) return Vec2(0.0f);
    if (std::fabs(s.x) > std::fabs(s.y)) return Vec2(s.x > 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vec2(0.0f, s.y > 0.0f ? 1.0f : -1.0f);
}

} // namespace

namespace {

// The active group nearest above the front-most graphic under `g` that has one (`above` being
// the one over `g`), met as the drawing list would be from its front: the subtrees of the
// children last to first, then the object's own graphics. Stops there, building no list.
FocusGroup* frontGroupIn(GameObject& g, FocusGroup* above) {
    if (auto* own = g.getComponent<FocusGroup>(); own && own->isActiveAndEnabled()) above = own;
    const auto& kids = g.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        GameObject& child = (*it)->gameObject();
        if (!child.activeInHierarchy() || child.destroyed()) continue;
        if (child.getComponent<Canvas>()) continue;  // a nested canvas is a root of its own
        if (FocusGroup* found = frontGroupIn(child, above)) return found;
    }
    if (!above) return nullptr;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && !gr->destroyed() && gr->enabled()) return above;
    return nullptr;
}

} // namespace

FocusGroup* FocusNavigator::frontGroup(Scene& scene) {
    const auto& groups = Registry<FocusGroup>::of(scene).items();
    bool any = std::any_of(groups.begin(), groups.end(), [](FocusGroup* g) { return g->isActiveAndEnabled(); });
    if (!any) return nullptr;
    UiSystem::canvasesBackToFront(scene, canvases_);
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if (FocusGroup* g = frontGroupIn((*it)->gameObject(), nullptr)) return g;
    return nullptr;
}

void FocusNavigator::collectButtons(FocusGroup& group) {
    items_.clear();
    auto visit = [&](auto& self, GameObject& o) -> void {
        if (&o != &group.gameObject())
            if (auto* nested = o.getComponent<FocusGroup>(); nested && nested->enabled()) return;
        if (auto* b = o.getComponent<Button>(); b && b->enabled() && b->interactable) {
            Item item{b, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), static_cast<int>(items_.size())};
            if (screenRect(*b, item.min, item.max)) {
                item.centre = (item.min + item.max) * 0.5f;
                items_.push_back(item);
            }
        }
        for (Transform* c : o.transform().children())
            if (c->gameObject().activeInHierarchy() && !c->gameObject().destroyed()) self(self, c->gameObject());
    };
    visit(visit, group.gameObject());
    // Reading order: rows from the top (rows are 16 pixels tall), then left to right, then the
    // order of the tree (a sort that needs no buffer: nothing is allocated per frame).
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        int ra = static_cast<int>(std::floor(-a.centre.y / 16.0f)), rb = static_cast<int>(std::floor(-b.centre.y / 16.0f));
        if (ra != rb) return ra < rb;
        if (a.centre.x != b.centre.x) return a.centre.x < b.centre.x;
        return a.order < b.order;
    });
}

Button* FocusNavigator::defaultButton() const {
    for (const Item& i : items_)
        if (i.button->focusFirst) return i.button;
    Button* cancel = group_ ? group_->cancel.get() : nullptr;
    for (const Item& i : items_)
        if (i.button != cancel) return i.button;
    return items_.empty() ? nullptr : items_.front().button;
}

Button* FocusNavigator::neighbour(Button* from, Vec2 direction) const {
    auto at = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.button == from; });
    if (at == items_.end()) return defaultButton();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (const Item& i : items_) {
        if (i.button == from) continue;
        Vec2 d = i.centre - at->centre;
        float along = glm::dot(d, direction);
        if (along <= 1.0f) continue;
        // Straight ahead beats a shorter hop to the side.
        float across = std::fabs(d.x * direction.y - d.y * direction.x);
        float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = i.button;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::setFocus(Button* b) {
    if (Button* old = focus_.get(); old && old != b) old->focused = false;
    focus_ = Handle<Button>(b);
    if (b) b->focused = true;
}

void FocusNavigator::step(Scene& scene, UiSystem& ui, Input& in) {
    FocusGroup* g = frontGroup(scene);
    if (!g) {
        group_.reset();
        setFocus(nullptr);
        items_.clear();
        lastStickDir_ = Vec2(0.0f);
        return;
    }
    const bool opened = group_.get() != g;
    group_ = Handle<FocusGroup>(g);
    collectButtons(*g);
    const bool modal = g->modal;
    if (modal) in.takeNavigation();
    Button* f = focus_.get();
    if (opened || !f || std::none_of(items_.begin(), items_.end(), [&](const Item& i) { return i.button == f; }))
        setFocus(defaultButton());

    Vec2 dir(0.0f);
    if ((modal && in.keyPressed(Key::Up)) || in.padPressed(PadButton::DpadUp)) dir = Vec2(0.0f, 1.0f);
    if ((modal && in.keyPressed(Key::Down)) || in.padPressed(PadButton::DpadDown)) dir = Vec2(0.0f, -1.0f);
    if ((modal && in.keyPressed(Key::Left)) || in.padPressed(PadButton::DpadLeft)) dir = Vec2(-1.0f, 0.0f);
    if ((modal && in.keyPressed(Key::Right)) || in.padPressed(PadButton::DpadRight)) dir = Vec2(1.0f, 0.0f);
    // The stick steps once per push: it must come back (or turn) before it steps again; one
    // still held from walking when the panel opens does not step.
    Vec2 stick = modal ? stickDirection(in.gamepadLeftStick(), stickThreshold) : Vec2(0.0f);
    if (opened) lastStickDir_ = stick;
    if (stick != lastStickDir_ && stick != Vec2(0.0f)) dir = stick;
    lastStickDir_ = stick;
    if (dir != Vec2(0.0f) && focus_)
        if (Button* n = neighbour(focus_.get(), dir)) setFocus(n);

    if (in.keyPressed(Key::Tab) && !items_.empty()) {
        const bool back = in.keyHeld(Key::LeftShift) || in.keyHeld(Key::RightShift);
        auto at = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.button == focus_.get(); });
        long n = static_cast<long>(items_.size());
        long i = at == items_.end() ? 0 : (at - items_.begin() + (back ? n - 1 : 1)) % n;
        setFocus(items_[static_cast<size_t>(i)].button);
    }

    const bool press = in.keyPressed(Key::Return) || in.keyPressed(Key::KeypadEnter) || in.keyPressed(Key::Space) ||
                       in.padPressed(PadButton::A);
    const bool back = in.keyPressed(Key::Escape) || in.padPressed(PadButton::B);
    Handle<Button> cancel = g->cancel;
    // A modal panel answers Escape and B even without a way out, so nothing behind it does.
    for (Key k : {Key::Return, Key::KeypadEnter, Key::Space}) in.takeKeyPress(k);
    in.takePadPress(PadButton::A);
    if (modal || cancel) {
        in.takeKeyPress(Key::Escape);
        in.takePadPress(PadButton::B);
    }
    if (press && focus_) focus_->click();
    else if (back && cancel) cancel->click();
}

void FocusNavigator::drawMark(ScreenPainter& painter) const {
    Button* b = focus_.get();
    Vec2 min, max;
    if (!b || !b->isActiveAndEnabled() || !screenRect(*b, min, max)) return;
    auto frame = [&](Vec2 lo, Vec2 hi, float w, const Color& c) {
        painter.rect(Vec2(lo.x - w, lo.y - w), Vec2(hi.x + w, lo.y), c);
        painter.rect(Vec2(lo.x - w, hi.y), Vec2(hi.x + w, hi.y + w), c);
        painter.rect(Vec2(lo.x - w, lo.y), Vec2(lo.x, hi.y), c);
        painter.rect(Vec2(hi.x, lo.y), Vec2(hi.x + w, hi.y), c);
    };
    frame(min - Vec2(4.0f), max + Vec2(4.0f), markWidth, markColor);
    frame(min - Vec2(2.0f), max + Vec2(2.0f), 2.0f, markLineColor);
}

} // namespace eng::ui
