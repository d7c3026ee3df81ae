/*
 * Turns drags, keys and the gamepad stick into one direction vector and reports it to listeners at
 * a fixed rate. Joysticks register with JoystickSystem when enabled and leave when disabled; the
 * system then steps each one once a frame. A step picks one source, drag before keys before stick,
 * and converts the held time into a number of onMove calls. Listeners may disable or remove
 * joysticks while being called, so both loops check again as they go.
 */
#include "engine/input/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace eng {

// With the default settings a 1920x1080 screen gives 108 pixels; 320x240 would give 24 and is
// raised to 40.
float Joystick::radiusPixels() const {
    glm::ivec2 s = Input::instance().screenSize();
    float side = static_cast<float>(std::min(s.x, s.y));
    return std::max(minRadiusPixels, side * radiusFraction);
}

Joystick* Joystick::find(const Scene& scene) {
    for (const auto& g : scene.objects())
        if (g->name() == kObjectName && g->activeInHierarchy() && !g->destroyed())
            if (auto* j = g->getComponent<Joystick>()) return j;
    return nullptr;
}

void Joystick::awake() { scene().ensureSystem<JoystickSystem>(); }

void Joystick::onEnable() { scene().ensureSystem<JoystickSystem>().add(*this); }

// The system skips disabled joysticks, so inputStep could not send this move-end later.
void Joystick::onDisable() {
    if (held_) onMoveEnd();
    release();
    held_ = false;
    value_ = Vec2(0.0f);
    if (auto* s = scene().system<JoystickSystem>()) s->remove(*this);
}

void Joystick::release() {
    dragPointer_ = -1;
    knob_ = Vec2(0.0f);
}

void Joystick::inputStep(const Input& input, float unscaledSeconds, float timeScale) {
    const float radius = radiusPixels();
    for (const PointerEvent& p : input.pointerEvents()) {
        if (p.type == PointerEvent::Type::Down) {
            // A drag starts outside buttons, with the primary button or a touch.
            if (dragPointer_ < 0 && !p.consumedByUi && p.button == 0) {
                dragPointer_ = p.pointerId;
                origin_ = p.position;
                knob_ = Vec2(0.0f);
            }
            continue;
        }
        // Other pointers cannot disturb a running drag.
        if (p.pointerId != dragPointer_) continue;
        if (p.type == PointerEvent::Type::Move) {
            Vec2 d = p.position - origin_;
            float len = glm::length(d);
            // Keeps the direction and cuts the length: with radius 108 an offset of (216, 0)
            // becomes (108, 0).
            knob_ = len > radius ? d * (radius / len) : d;
        } else if (p.button == 0) {
            release();
        }
    }

    Vec2 v(0.0f);
    bool on = false;
    // A drag counts as held even with the knob at the centre, so listeners then receive zero
    // vectors.
    if (dragActive()) {
        v = radius > 0.0f ? knob_ / radius : Vec2(0.0f);
        on = true;
    } else {
        // While an open panel moves its focus with the arrows and the stick, only WASD walks.
        const bool arrows = !input.navigationTaken();
        // Opposite keys cancel out; if nothing is left, the stick gets its turn.
        Vec2 k(0.0f);
        if (input.keyHeld(Key::D) || (arrows && input.keyHeld(Key::Right))) k.x += 1.0f;
        if (input.keyHeld(Key::A) || (arrows && input.keyHeld(Key::Left))) k.x -= 1.0f;
        if (input.keyHeld(Key::W) || (arrows && input.keyHeld(Key::Up))) k.y += 1.0f;
        if (input.keyHeld(Key::S) || (arrows && input.keyHeld(Key::Down))) k.y -= 1.0f;
        if (k != Vec2(0.0f)) {
            // A diagonal such as (1, 1) becomes about (0.71, 0.71), no faster than a straight
            // move.
            v = glm::normalize(k);
            on = true;
        } else if (arrows) {
            Vec2 s = input.gamepadLeftStick();
            float len = glm::length(s);
            // The upper limit keeps 1 - dz, the divisor below, above zero. With a dead zone of
            // 0.2, a stick length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
            float dz = std::clamp(gamepadDeadZone, 0.0f, 0.95f);
            if (len > dz) {
                v = s / len * std::min(1.0f, (len - dz) / (1.0f - dz));
                on = true;
            }
        }
    }
    float vl = glm::length(v);
    if (vl > 1.0f) v /= vl;
    value_ = v;

    if (!on) {
        if (held_) {
            held_ = false;
            onMoveEnd();
        }
        return;
    }
    if (!held_) {
        held_ = true;
        heldSeconds_ = 0.0;
        reportsThisHold_ = 0;
    } else if (timeScale > 0.0f) {
        heldSeconds_ += unscaledSeconds;
    }
    if (timeScale <= 0.0f) return;
    // The first report comes with the press, then one every 1/60 s of held time.
    long long due = static_cast<long long>(std::floor(heldSeconds_ * kReportsPerSecond + 1e-6)) + 1;
    // After 0.05 s of hold 3 + 1 = 4 reports are due; with 3 sent, one goes out now. The tiny
    // addend above makes up for frame times that add up to just under a full step.
    long long n = due - reportsThisHold_;
    if (n > maxReportsPerFrame) n = maxReportsPerFrame;
    // Set to due and not to what was sent, so capped reports are dropped instead of owed. If 60
    // are outstanding after a stall, 15 go out and 45 are forgotten.
    reportsThisHold_ = due;
    for (long long i = 0; i < n; ++i) {
        ++reports_;
        onMove(value_);
        if (!held_ || destroyed()) return;  // a listener released or removed the joystick
    }
}

// A joystick is listed once however often it is added; a second entry would step it twice a frame.
void JoystickSystem::add(Joystick& j) {
    for (auto& h : joysticks_)
        if (h.get() == &j) return;
    joysticks_.emplace_back(&j);
}

void JoystickSystem::remove(Joystick& j) {
    std::erase_if(joysticks_, [&](const Handle<Component>& h) { return !h || h.get() == &j; });
}

void JoystickSystem::onInput(Scene& scene) {
    const Input& in = Input::instance();
    const TimeState& t = scene.time();
    // A copy, as a report may add or remove joysticks; kept between frames so it never allocates.
    walk_.assign(joysticks_.begin(), joysticks_.end());
    for (auto& h : walk_) {
        auto* j = static_cast<Joystick*>(h.get());
        // An earlier listener may have disabled or destroyed this one since the copy was made. One
        // added meanwhile is first stepped next frame.
        if (j && j->isActiveAndEnabled()) j->inputStep(in, t.unscaledDeltaTime, t.timeScale);
    }
    walk_.clear();
    std::erase_if(joysticks_, [](const Handle<Component>& h) { return !h || h->destroyed(); });
}

} // namespace eng
