#pragma once
// The campaign's running figures, saved as they change so a relaunch carries them on: game
// time played, level runs entered, skeletons felled and gold earned. The victory screen shows
// them once the last level is won. The component, on the home base, counts the game time
// (paused time does not count).
#include "engine/core/Component.h"

namespace Sylvark {

class CampaignRecord : public eng::Component {
public:
    static constexpr const char* kPlayTimeKey = "Sylvark_PlayTime";  // whole seconds
    static constexpr const char* kTriesKey = "Sylvark_LevelTries";
    static constexpr const char* kFelledKey = "Sylvark_Felled";
    static constexpr const char* kGoldEarnedKey = "Sylvark_GoldEarned";

    static int PlayTime();
    static int Tries();
    static int Felled();
    static int GoldEarned();

    static void AddTry();
    static void AddFelled();
    // Only gains count; spending is not earning.
    static void AddGoldEarned(int gold);

    void update() override;

private:
    float unsaved_ = 0.0f;  // game seconds not yet saved (saved whole)
};

} // namespace Sylvark
