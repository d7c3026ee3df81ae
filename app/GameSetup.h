#pragma once
// Everything the game needs before its first frame: data tables checked, content registered,
// the home scene built. Fails with a one-line reason instead of failing mid-level.
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Renderer;
class Scene;
class Window;
} // namespace eng

namespace app {

bool loadGameData(std::string& error);
// The platform systems the game runs on, as the runner installs them: input, network,
// animation, tweens, audio, the presentation (headless when `window` is null) with the F3
// overlay's outlines, and the store commit at the end of every frame.
eng::Renderer& installGameSystems(eng::Scene& scene, eng::Window* window);
bool buildGame(eng::Scene& scene, std::string& error);
// Asks the ad service for an ad as the game itself would: "interstitial" or "video" (whose
// reward is logged). For support and testing; false for an unknown kind.
bool showAd(const std::string& kind);
// Extra "name value" fields the game adds to the headless status line.
void addStatusField(std::function<std::string()> field);
const std::vector<std::function<std::string()>>& statusFields();
// The window lost or regained the player's attention.
void notifyPause(bool paused);

} // namespace app
