#pragma once
// What the window viewers share: a fresh store in a temp folder of their own, a scripted ad
// network, a recording analytics backend and a fixed seed.
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"

#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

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

} // namespace hometest
