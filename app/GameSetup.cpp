#include "app/GameSetup.h"

#include "engine/core/Scene.h"
#include "game/config/DataAssets.h"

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

} // namespace app
