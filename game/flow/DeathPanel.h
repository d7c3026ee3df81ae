#pragma once
// The death panel: its button brings a new hero home, keeps the logs gathered in the level,
// clears the level away and reports the level failed. The next attempt runs in retry mode.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class GameObject;
}

namespace Sylvark {

class DeathPanel : public eng::Component {
public:
    static constexpr const char* kHeroPath = "Player";

    eng::Handle<eng::GameObject> Cam;  // carries the follow camera
    std::string HeroPath = kHeroPath;

    void OnResurrection();
    void LoadPlayer();

private:
    bool missingCam_ = false;
};

} // namespace Sylvark
