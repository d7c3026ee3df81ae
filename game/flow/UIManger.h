#pragma once
// The interface manager: holds every panel and tip object other components show and hide, and
// times the login screen's camera swing (the 2 s after the login panel closes, during which the
// follow camera takes its offset and pitch from this manager's two guide transforms).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class GameObject;
class Joystick;
class Transform;
} // namespace eng

namespace Sylvark {

class UIManger : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    // Set by the first interface manager to wake up.
    static eng::Handle<UIManger> _instance;

    ObjectRef LoginPanel;
    ObjectRef FoundationPanel;
    ObjectRef LoggingFieldTips;
    ObjectRef ShopPanelTips;
    ObjectRef BlacksmithPanelTips;
    ObjectRef KeepPanel;
    ObjectRef DeathPanel;
    ObjectRef WinPanel;
    ObjectRef PortalTipsPanel;
    ObjectRef HospitalPanel;
    ObjectRef TowerCollegePanel;
    ObjectRef GuideTipsPanel;
    ObjectRef AdvanceTipsPanel;
    ObjectRef GetIntoTisp;
    ObjectRef StartTisp;
    std::vector<ObjectRef> Wave;
    // The hero's joystick: held still while the login panel (the title screen) is up, so no key,
    // stick or drag moves the hero before PLAY.
    eng::Handle<eng::Joystick> MoveJoystick;

    // Guide transforms of the login swing (scene anchors): `pos` gives the camera offset, the
    // world x of `pos_1` its pitch.
    eng::Transform* pos = nullptr;
    eng::Transform* pos_1 = nullptr;
    bool Played = false;  // PLAY has been pressed in this launch
    bool IsLoad = false;  // the login swing is running
    float tim = 2.0f;     // seconds left of it

    static constexpr float kSwingSeconds = 2.0f;
    static constexpr float kGuideMoveSeconds = 1.5f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The login panel's button.
    void OnCloseLogin();

private:
    void holdOnTitleScreen();
};

} // namespace Sylvark
