#include "app/GameSetup.h"

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/config/DataAssets.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"

#include <fmt/format.h>

namespace app {

namespace {
constexpr const char* kHomeScene = "Sylvark/Scenes/Home";
}

bool loadGameData(std::string& error) {
    Sylvark::DataError e;
    if (!Sylvark::DataAssets::Load(e)) {
        error = e.ToString();
        return false;
    }
    eng::Log::info("content from {}: {} levels, {} enemy mixes", eng::Paths::contentDir().string(),
                   Sylvark::DataAssets::LevelDispose().dataArray.size(),
                   Sylvark::DataAssets::EnemyDispose().dataArray.size());
    return true;
}

bool buildGame(eng::Scene& scene, std::string& error) {
    eng::Prefab home = eng::Resources::load(kHomeScene);
    if (!home) {
        error = fmt::format("the home scene {} is not part of this build", kHomeScene);
        return false;
    }
    if (!scene.instantiate(home)) {
        error = fmt::format("the home scene {} could not be built", kHomeScene);
        return false;
    }
    addStatusField([] {
        return fmt::format("gold {} | logs {} | level {} | stage {}", Sylvark::PlayeData::GetGold(),
                           Sylvark::PlayeData::GetTree(), Sylvark::PlayeData::GetLevel(),
                           Sylvark::PlayeData::GetBuildStage());
    });
    return true;
}

void notifyPause(bool paused) {
    if (Sylvark::GameManger::_instance) Sylvark::GameManger::_instance->OnApplicationPause(paused);
}

} // namespace app
