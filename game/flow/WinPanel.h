#pragma once
// The win panel: pays the win reward each time it opens; closing it opens the level's exit
// portals (only the way home once the last level is behind).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Camera;
namespace ui {
class Text;
}
} // namespace eng

namespace Sylvark {

class WinPanel : public eng::Component {
public:
    eng::Handle<eng::Camera> mCamera;
    eng::Handle<eng::ui::Text> Gold;
    int Reward = 0;  // gold paid by the last win

    // The stored level has already been raised by the win: winning level n pays 5 n + 50.
    static int RewardFor(int storedLevel) { return 5 * storedLevel + 45; }

    void onEnable() override;
    void OnClose();

private:
    bool missingGold_ = false, missingCamera_ = false;
};

} // namespace Sylvark
