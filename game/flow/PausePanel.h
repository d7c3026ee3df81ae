#pragma once
// The pause panel: Escape, the gamepad's Start, the HUD's pause button or a lost window focus
// stop the world (time scale 0) under a panel with Resume, Settings and Quit. Resume gives back
// the time scale that was there, so a panel that had frozen the game keeps it frozen. Quit
// saves and ends the run.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class PausePanel : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    static eng::Handle<PausePanel> _instance;

    ObjectRef Panel;          // the card shown while paused
    ObjectRef SettingsPanel;  // opened by Settings; the card waits hidden until it closes

    void awake() override;
    void update() override;
    void onDestroy() override;

    bool IsPaused() const { return paused_; }
    // Pauses, unless paused already.
    void Open();
    void OnResume();
    void OnSettings();
    void OnQuit();

private:
    bool paused_ = false;
    bool inSettings_ = false;
};

} // namespace Sylvark
