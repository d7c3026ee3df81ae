#pragma once
// What the window viewers and the scene benchmarks share: a fresh store in a temp folder of their
// own, a scripted ad network, a recording analytics backend and a fixed seed.
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"

#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Presentation.h"

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>

namespace hometest {

inline bool openViewerWorld(const std::string& folder, std::uint64_t seed) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (!eng::Prefs::instance().open(data / "prefs.db")) return false;
    AdNetwork::install(std::make_shared<ScriptedAdNetwork>());
    AnalyticsBackend::install(std::make_shared<RecordingAnalytics>());
    ServiceSettings::setCurrent(ServiceSettings{});
    ConstApp::Reload();
    eng::Random::seed(seed);
    return true;
}

// The real window a viewer draws in; null (and says why) when there is none.
inline std::unique_ptr<eng::Window> openViewerWindow(const std::string& title, int width, int height) {
    std::string reason;
    auto window = eng::Window::open(title, width, height, &reason);
    if (!window) std::printf("no window: %s\n", reason.c_str());
    return window;
}

// The shipped home scene in `scene`, current, with input and its presentation on `window`.
inline eng::Renderer& presentHome(eng::Scene& scene, eng::Window& window) {
    scene.makeCurrent();
    eng::InputSystem::ensure(scene);
    eng::Renderer& renderer = eng::ui::installPresentation(scene, &window);
    scene.instantiate(eng::Resources::load("Sylvark/Scenes/Home"));
    return renderer;
}

} // namespace hometest
