/*
 * Copies the two service ids from ServiceSettings into statics once, and keeps them until they are
 * forgotten or reloaded.
 */
#include "game/services/ConstApp.h"

#include "game/services/ServiceSettings.h"

std::string ConstApp::Td_appId;
std::string ConstApp::Iron_Android_appKey;

namespace {
bool g_loaded = false;
}

void ConstApp::Load() {
    if (g_loaded) return;
    g_loaded = true;
    const ServiceSettings& s = ServiceSettings::current();
    Td_appId = s.analyticsAppId;
    Iron_Android_appKey = s.adAppKey;
}

void ConstApp::Forget() {
    g_loaded = false;
    Td_appId.clear();
    Iron_Android_appKey.clear();
}

void ConstApp::Reload() {
    g_loaded = false;
    // This copies the settings cached at that moment, so replace those first if new ids should
    // show up.
    Load();
}
