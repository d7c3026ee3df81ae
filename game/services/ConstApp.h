#pragma once
// The identifiers the services need. The two service ids are deployment settings
// (ServiceSettings); they are filled in from the settings of the run on first use.
#include <string>

struct ConstApp {
    static inline const std::string APP_ID = "tovi";
    static std::string Td_appId;
    static std::string Iron_Android_appKey;

    // Takes the ids from ServiceSettings::current(); later calls do nothing.
    static void Load();
    static void Reload();  // forget and load again (tests, a settings change)
    static void Forget();  // as before the first Load
};
