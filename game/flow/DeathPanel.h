#pragma once
// The death panel: its button brings a new hero home, keeps the logs gathered in the level,
// clears the level away and reports the level failed. The next attempt runs in retry mode.
// A death at home fails no level: the panel says so and nothing is reported.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class GameObject;
namespace ui {
class Text;
}
} // namespace eng

namespace Sylvark {

class DeathPanel : public eng::Component {
public:
    static constexpr const char* kHeroPath = "Player";
    static constexpr const char* kLevelText =
        "A new woodcutter takes your place at home with the logs you gathered. "
        "The next try meets about half the skeletons.";
    static constexpr const char* kHomeText = "You fell — you wake at the keep";
    // Levels one piece of gear may lag the other before the panel says so.
    static constexpr int kGearGap = 5;

    eng::Handle<eng::GameObject> Cam;  // carries the follow camera
    std::string HeroPath = kHeroPath;
    eng::Handle<eng::ui::Text> Body;    // what the death means, set when the panel opens
    eng::Handle<eng::ui::Text> Advice;  // which piece to raise, shown only for a lopsided build

    // Opens the panel for a death in a level run (true) or at home (false).
    void ShowFor(bool inLevel);

    // What to tell a hero fallen in a level with his axe at `arms` and his shield at `shield`;
    // empty while neither is kGearGap or more levels behind the other.
    static std::string AdviceFor(int arms, int shield);

    void onEnable() override;
    void OnResurrection();
    void LoadPlayer();

private:
    bool missingCam_ = false;
    bool inLevel_ = true;
};

} // namespace Sylvark
