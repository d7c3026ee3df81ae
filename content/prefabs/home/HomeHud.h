#pragma once
// The home scene's screen interface: the HUD (gold, logs, level bar, skill bar), the screen
// parent of reward pictures and wave markers, the guide pages and the tower panel.
namespace eng {
class GameObject;
class Joystick;
class Scene;
class Transform;
} // namespace eng

namespace Sylvark {
class GameManger;
}

namespace content {

struct HomeHud {
    eng::GameObject* canvas = nullptr;
    eng::GameObject* guidePanel = nullptr;
    eng::GameObject* foundationPanel = nullptr;
    eng::GameObject* loginPanel = nullptr;  // hidden; its button is wired by the scene
    eng::GameObject* loginButton = nullptr;
    eng::Transform* goldIcon = nullptr;  // the coin beside the gold count
    eng::Joystick* joystick = nullptr;
    eng::GameObject* raidBanner = nullptr;  // hidden; the raids show it before they come
};

HomeHud buildHomeHud(eng::Scene& s, Sylvark::GameManger& gm);
// The pause panel (its own canvas, in front of the others) and the HUD's pause button; the
// panel's Settings opens `settingsPanel`.
eng::GameObject* buildPausePanel(eng::Scene& s, eng::Transform* hudCanvas, eng::GameObject* settingsPanel);

} // namespace content
