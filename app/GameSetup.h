#pragma once
// Everything the game needs before its first frame: data tables checked, content registered,
// the home scene built. Fails with a one-line reason instead of failing mid-level.
#include <string>

namespace eng {
class Scene;
}

namespace app {

bool loadGameData(std::string& error);
bool buildGame(eng::Scene& scene, std::string& error);
// The window lost or regained the player's attention.
void notifyPause(bool paused);

} // namespace app
