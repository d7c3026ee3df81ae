#pragma once
// The win panel: pays the win reward each time it opens; closing it opens the level's exit
// portals (only the way home once the last level is behind). Closed after the last level's
// win it opens the victory screen instead, whose button then opens the way home.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Camera;
class GameObject;
namespace ui {
class Text;
}
} // namespace eng

namespace Sylvark {

class WinPanel : public eng::Component {
public:
    eng::Handle<eng::Camera> mCamera;
    eng::Handle<eng::ui::Text> Gold;
    eng::Handle<eng::GameObject> Victory;  // the campaign's victory screen
    int Reward = 0;  // gold paid by the last win

    // The stored level has already been raised by the win: winning level n pays 5 n + 50.
    static int RewardFor(int storedLevel) { return 5 * storedLevel + 45; }

    void onEnable() override;
    void OnClose();
    // Shows the exit portals of the level being played, as the stored level allows.
    static void OpenExits();

private:
    bool missingGold_ = false, missingCamera_ = false;
};

} // namespace Sylvark
