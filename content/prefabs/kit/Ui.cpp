/*
 * Creates the basic interface parts. Here rect makes the object and its rectangle, image adds a
 * picture to an object that already exists, and label builds on rect with the default centre
 * anchor.
 */
#include "content/prefabs/kit/Ui.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content::kit {

eng::GameObject* rect(eng::Scene& s, const std::string& name, eng::Transform* parent, eng::Vec2 size, eng::Vec3 at,
                      eng::Vec2 anchor) {
    eng::GameObject* g = s.createObject(name, parent);
    auto* r = g->addComponent<eng::ui::RectTransform>(size, anchor);
    // With the pivot on the anchor, an offset of zero lays the rectangle flush with that edge or
    // corner of its parent.
    r->pivot = anchor;
    g->transform().setLocalPosition(at);
    return g;
}

eng::ui::Image* image(eng::GameObject* g, eng::Color c, bool takesPointer) {
    auto* img = g->addComponent<eng::ui::Image>();
    img->color = c;
    img->raycastTarget = takesPointer;
    return img;
}

eng::ui::Text* label(eng::Scene& s, const std::string& name, eng::Transform* parent, eng::Vec2 size, eng::Vec3 at,
                     int fontSize, eng::Color c, std::string text, eng::TextAnchor align) {
    eng::GameObject* g = rect(s, name, parent, size, at);
    auto* t = g->addComponent<eng::ui::Text>(std::move(text), fontSize);
    t->color = c;
    t->alignment = align;
    // Lets a click on a caption reach the button image beneath it.
    t->raycastTarget = false;
    return t;
}

} // namespace content::kit
