#pragma once
// The parts every screen interface of the content is built from: a sized rectangle, a flat
// image and a text label.
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

#include <string>

namespace eng {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Image;
} // namespace ui
} // namespace eng

namespace content::kit {

// An object with a rectangle of `size` at `at` from its anchor point (also its pivot).
eng::GameObject* rect(eng::Scene& s, const std::string& name, eng::Transform* parent, eng::Vec2 size, eng::Vec3 at,
                      eng::Vec2 anchor = eng::Vec2(0.5f));
// A flat image of colour `c` on `g`; it takes the pointer only when asked.
eng::ui::Image* image(eng::GameObject* g, eng::Color c, bool takesPointer = false);
// A text label in a rectangle of `size`; it never takes the pointer.
eng::ui::Text* label(eng::Scene& s, const std::string& name, eng::Transform* parent, eng::Vec2 size, eng::Vec3 at,
                     int fontSize, eng::Color c, std::string text,
                     eng::TextAnchor align = eng::TextAnchor::MiddleCenter);

} // namespace content::kit
