/*
 * Each builder hangs one object or component on what the caller passes in and returns it for
 * further setting up. The label builder goes through the rectangle builder; the image builder
 * needs an object that already exists.
 */
#pragma once
// Small builders for screen-interface content: a sized rectangle, a flat image, a text label.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace content::uiparts {

inline eng::GameObject* rect(eng::Scene& s, const char* name, eng::Transform* parent, eng::Vec2 size, eng::Vec2 anchor,
                             eng::Vec3 at) {
    eng::GameObject* g = s.createObject(name, parent);
    auto* r = g->addComponent<eng::ui::RectTransform>(size, anchor);
    // Pivot and anchor are the same point, so the rectangle is held by the corner or edge it is
    // anchored to: anchor (0, 1) also gives pivot (0, 1).
    r->pivot = anchor;
    g->transform().setLocalPosition(at);
    return g;
}

inline eng::ui::Image* image(eng::GameObject* g, eng::Color c, bool takesPointer = false) {
    auto* img = g->addComponent<eng::ui::Image>();
    img->color = c;
    img->raycastTarget = takesPointer;
    return img;
}

inline eng::ui::Text* text(eng::Scene& s, const char* name, eng::Transform* parent, eng::Vec2 size, eng::Vec3 at,
                           int fontSize, eng::Color c, std::string content,
                           eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
    eng::GameObject* g = rect(s, name, parent, size, eng::Vec2(0.5f), at);
    auto* t = g->addComponent<eng::ui::Text>(std::move(content), fontSize);
    t->color = c;
    t->alignment = align;
    // Labels never take the pointer; images do so only on request.
    t->raycastTarget = false;
    return t;
}

} // namespace content::uiparts
