/*
 * Turns an empty scene into a playable one and passes outside events, such as ad requests and lost
 * focus, on to the game's singletons. The runner calls loadGameData first, makes the scene
 * current, then calls installGameSystems and buildGame; a failed load or build leaves its reason
 * in `error` and ends the start. showAd and notifyPause come later, from the frame loop and the
 * window's events, and look their targets up at the time of the call.
 */
#include "app/GameSetup.h"

#include "content/Content.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/config/DataAssets.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/PausePanel.h"
#include "game/services/ads/IronManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/NetSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Presentation.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

namespace app {

namespace {
constexpr const char* kHomeScene = "Sylvark/Scenes/Home";

// Everything written to the store during a frame reaches the disk before the frame ends.
class StoreCommitSystem : public eng::SceneSystem {
public:
    StoreCommitSystem() { order = 1000; }
    void onFrameEnd(eng::Scene&) override {
        auto& prefs = eng::Prefs::instance();
        // A frame that changed nothing in the store skips the commit.
        if (prefs.dirty()) prefs.commit();
    }
};
} // namespace

// The debug callback added here keeps a reference to `scene`, so the scene must outlive the
// renderer's use of it. The runner passes a null window and attaches the real one once the home
// scene is built.
eng::Renderer& installGameSystems(eng::Scene& scene, eng::Window* window) {
    eng::InputSystem::ensure(scene);
    eng::NetSystem::ensure(scene);
    eng::AnimationSystem::ensure(scene);
    eng::TweenSystem::ensure(scene);
    eng::AudioSystem::ensure(scene);
    eng::Renderer& renderer = eng::ui::installPresentation(scene, window);
    // The F3 overlay shows collider outlines, the navigation mesh and agent paths.
    renderer.addDebugLines([&scene](std::vector<eng::DebugLine>& out) {
        // Colours arrive packed with red in the top byte and alpha in the lowest: 0xFF800040
        // becomes red 1.0, green 0.50, blue 0 and alpha 0.25.
        auto add = [&out](const std::vector<eng::DebugSegment>& segs) {
            for (const auto& d : segs)
                out.push_back({d.from, d.to,
                               eng::Color(((d.rgba >> 24) & 0xFF) / 255.0f, ((d.rgba >> 16) & 0xFF) / 255.0f,
                                          ((d.rgba >> 8) & 0xFF) / 255.0f, (d.rgba & 0xFF) / 255.0f)});
        };
        // Neither system is installed above, so both are looked up when lines are wanted, and one
        // the scene lacks adds none.
        if (auto* physics = scene.system<eng::PhysicsWorld>()) add(physics->debugLines());
        if (auto* nav = scene.system<eng::NavMesh>()) add(nav->debugLines());
    });
    scene.addSystem(std::make_shared<StoreCommitSystem>());
    return renderer;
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

bool buildGame(eng::Scene& scene, std::string& error, std::vector<StatusField>* status) {
    // Registration has to come before the load, which asks for the home scene by its path.
    content::registerAll(eng::Resources::registry());
    eng::Prefab home = eng::Resources::load(kHomeScene);
    if (!home) {
        error = fmt::format("the home scene {} is not part of this build", kHomeScene);
        return false;
    }
    if (!scene.instantiate(home)) {
        error = fmt::format("the home scene {} could not be built", kHomeScene);
        return false;
    }
    // Reached only once the scene stands, so a failed build adds no field. The lambda reads
    // PlayeData at every call, which keeps the status line current.
    if (status)
        status->push_back([] {
            return fmt::format("gold {} | logs {} | level {} | stage {}", Sylvark::PlayeData::GetGold(),
                               Sylvark::PlayeData::GetTree(), Sylvark::PlayeData::GetLevel(),
                               Sylvark::PlayeData::GetBuildStage());
        });
    return true;
}

// True means the request was passed on, not that an ad appeared; false also covers a run without
// an IronManager instance.
bool showAd(const std::string& kind) {
    IronManager* iron = IronManager::Instance();
    if (!iron) return false;
    eng::Log::info("ad requested from the command line: {}", kind);
    if (kind == "interstitial") iron->showChaping();
    else if (kind == "video") iron->showVideo([] { eng::Log::info("command-line video: reward granted"); });
    else return false;
    return true;
}

// The runner commits and syncs the store before it calls this with true. Either instance may be
// missing and is then skipped.
void notifyPause(bool paused) {
    if (Sylvark::GameManger::_instance) Sylvark::GameManger::_instance->OnApplicationPause(paused);
    // A window that lost the player stops the world until he comes back and resumes.
    if (paused && Sylvark::PausePanel::_instance) Sylvark::PausePanel::_instance->Open();
}

} // namespace app
