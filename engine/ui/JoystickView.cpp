/*
 * Shows a dragged joystick as two UI images, a ring with a knob parented to it. awake() builds
 * both parts once, hidden; lateUpdate() then places and sizes them from the joystick's state, or
 * hides them. The joystick works in screen pixels, so its values are converted to the units of
 * this object's frame first.
 */
#include "engine/ui/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/media/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// A white disc (or ring) with a soft edge; tinted by the image colour.
std::shared_ptr<Sprite> circleSprite(bool ring) {
    const int n = 128;
    eng::Image img(n, n);
    // Pixel centres count from 0 to 127, so the middle is 63.5; outer is 63 and the ring's inner
    // edge is 52.76.
    const float c = (n - 1) * 0.5f, outer = n * 0.5f - 1.0f, inner = ring ? outer - n * 0.08f : -1.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
            float a = std::clamp(outer - d, 0.0f, 1.0f);
            // The hole keeps a quarter of the alpha rather than none: at d = 20 the product is 0,
            // so a becomes 0.25.
            if (ring) a = std::max(a * std::clamp(d - inner, 0.0f, 1.0f), a * 0.25f);
            img.set(x, y, Rgba{255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    return Sprite::fromImage(std::move(img));
}

GameObject* makePart(Scene& scene, Transform& parent, const char* name, std::shared_ptr<Sprite> sprite, Color color) {
    GameObject* g = scene.createObject(name, &parent);
    g->addComponent<ui::RectTransform>(Vec2(100.0f));
    auto* img = g->addComponent<ui::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = false;
    g->setActive(false);
    return g;
}

} // namespace

void JoystickView::awake() {
    static std::shared_ptr<Sprite> ring = circleSprite(true), disc = circleSprite(false);
    joystick_ = Handle<Component>(gameObject().getComponent<Joystick>());
    base_ = Handle<GameObject>(makePart(scene(), transform(), "JoystickBase", ring, baseColor));
    knob_ = Handle<GameObject>(makePart(scene(), base_->transform(), "JoystickKnob", disc, knobColor));
    // makePart() leaves each part inactive. With the knob's own flag set, lateUpdate() need only
    // switch the base.
    knob_->setActive(true);  // shown with its base
}

void JoystickView::lateUpdate() {
    auto* j = static_cast<Joystick*>(joystick_.get());
    GameObject* base = base_.get();
    GameObject* knob = knob_.get();
    if (!base || !knob) return;
    ui::UiFrame frame;
    // frameOf() comes last and fills the frame only if the earlier tests pass; the frame is not
    // read when show is false.
    bool show = j && j->isActiveAndEnabled() && j->dragActive() && ui::UiSystem::frameOf(gameObject(), frame);
    Vec2 local;
    if (show && !frame.toLocalPoint(j->dragOrigin(), local)) show = false;
    if (base->activeSelf() != show) base->setActive(show);
    if (!show) return;
    // Parts are anchored at the centre of this object's rectangle.
    Vec2 centre = (frame.rectMin + frame.rectMax) * 0.5f;
    float unitsPerPixel = frame.pixelScale > 0.0f ? 1.0f / frame.pixelScale : 1.0f;
    // A radius of 90 pixels at pixelScale 1.5 gives a base of 120 units, and a knob of 54 at the
    // default share.
    float baseSize = 2.0f * j->radiusPixels() * unitsPerPixel;
    base->transform().setLocalPosition(Vec3(local - centre, 0.0f));
    base->getComponent<ui::RectTransform>()->sizeDelta = Vec2(baseSize);
    knob->transform().setLocalPosition(Vec3(j->knobOffset() * unitsPerPixel, 0.0f));
    knob->getComponent<ui::RectTransform>()->sizeDelta = Vec2(baseSize * knobShare);
}

} // namespace eng
