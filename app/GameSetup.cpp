#include "app/GameSetup.h"

#include "engine/core/Scene.h"
#include "game/config/DataAssets.h"
#include "game/flow/GameManger.h"

namespace app {

bool loadGameData(std::string& error) {
    Sylvark::DataError e;
    if (!Sylvark::DataAssets::Load(e)) {
        error = e.ToString();
        return false;
    }
    return true;
}

bool buildGame(eng::Scene&, std::string&) { return true; }

void notifyPause(bool paused) {
    if (Sylvark::GameManger::_instance) Sylvark::GameManger::_instance->OnApplicationPause(paused);
}

} // namespace app
