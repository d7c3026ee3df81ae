#pragma once
// The settings panel: the mute toggle (with its on/off picture) and the more-games and review
// buttons, which the service layer binds and shows only when their links exist.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace eng {
class GameObject;
struct Sprite;
namespace ui {
class Image;
class Button;
} // namespace ui
} // namespace eng

namespace Sylvark {

class SetSound : public eng::Component {
public:
    eng::Handle<eng::ui::Image> but;  // the mute button's picture
    std::shared_ptr<eng::Sprite> OpenImg;
    std::shared_ptr<eng::Sprite> CloseImg;
    eng::Handle<eng::GameObject> Bg;  // the panel itself
    eng::Handle<eng::ui::Button> MoreGames;
    eng::Handle<eng::ui::Button> Evaluate;

    void start() override;

    // The mute toggle. Unmuting restarts the music of where the hero is.
    void CloseSound();
    void OnOpen();
    void OnClose();
};

} // namespace Sylvark
