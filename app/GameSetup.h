#pragma once
// Everything the game needs before its first frame: data tables checked, content registered,
// the home scene built. The run's shared state lives in the eng::Runtime the caller made. Fails with a one-line reason instead of failing mid-level.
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
// Registers the content into the run's registry and builds the home scene. The game's own
// fields for the headless status line go to `status` when given.
using StatusField = std::function<std::string()>;
bool buildGame(eng::Scene& scene, std::string& error, std::vector<StatusField>* status = nullptr);
// Asks the ad service for an ad as the game itself would: "interstitial" or "video" (whose
// reward is logged). For support and testing; false for an unknown kind.
bool showAd(const std::string& kind);
// The window lost or regained the player's attention.
void notifyPause(bool paused);

} // namespace app
