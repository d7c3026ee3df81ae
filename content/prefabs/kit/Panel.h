#pragma once
// The one way the building panels are built: a card centred on the screen that fits a
// landscape 1280x720 and a portrait 720x1280 screen alike, a title band, a close button, and
// rows of labels and buttons (built from the kit's parts). Buttons that cannot be used are
// greyed out by their state.
#include "content/prefabs/kit/Ui.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <functional>
#include <string>

namespace eng {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace eng

namespace content::panel {

inline constexpr float kWidth = 640.0f;
inline constexpr float kHeight = 470.0f;

using kit::image;
using kit::label;
using kit::rect;

// A hidden panel card named `name` under the canvas; its body is the card.
struct Card {
    eng::GameObject* root = nullptr;
    eng::Transform* body = nullptr;
    eng::ui::Button* close = nullptr;  // the card's close button, top right
};
Card card(eng::Scene& s, eng::Transform* canvas, const std::string& name, const std::string& title);

// A button with a caption; `caption` (optional) receives the caption label.
eng::ui::Button* button(eng::Scene& s, eng::Transform* parent, const std::string& name, eng::Vec2 size, eng::Vec3 at,
                        eng::Color c, const std::string& text, eng::ui::Text** caption = nullptr, int fontSize = 26);

// A large button: a caption on top, a value below it and the value's unit beside it.
eng::ui::Button* priceButton(eng::Scene& s, eng::Transform* parent, const std::string& name, eng::Vec2 size, eng::Vec3 at,
                             eng::Color c, const std::string& caption, const std::string& unit, eng::ui::Text** value);

// Calls `method` on `target` when clicked, as long as the target lives.
template <class T> void onClick(eng::ui::Button* b, T* target, void (T::*method)());
void addClick(eng::ui::Button* b, std::function<void()> fn);

template <class T> void onClick(eng::ui::Button* b, T* target, void (T::*method)()) {
    eng::Handle<T> h(target);
    addClick(b, [h, method] {
        if (T* t = h.get()) (t->*method)();
    });
}

// A small tick shown next to an affordable item.
eng::GameObject* marker(eng::Scene& s, eng::Transform* parent, eng::Vec3 at);

} // namespace content::panel
