/*
 * Fills in the campaign figures whenever the panel is enabled, and opens the exits through
 * WinPanel when it is closed.
 */
#include "game/flow/VictoryPanel.h"

#include "game/core/MissingLink.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/WinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace Sylvark {

std::string VictoryPanel::GameTime(int seconds) {
    // Leftover seconds are dropped: 7530 s gives 125 minutes, shown as "2 h 05 min".
    const int minutes = seconds / 60;
    char out[32];
    if (minutes < 60) std::snprintf(out, sizeof out, "%d min", minutes);
    else std::snprintf(out, sizeof out, "%d h %02d min", minutes / 60, minutes % 60);
    return out;
}

void VictoryPanel::onEnable() {
    // One missing text leaves all five figures unwritten.
    if (!TimeTxt || !LevelsTxt || !TriesTxt || !FelledTxt || !GoldTxt) {
        reportMissing(missingTexts_, *this, "a figure's text", "showing the campaign's figures");
        return;
    }
    TimeTxt->text = GameTime(CampaignRecord::PlayTime());
    // The stored level is one past the last, so 31 gives 30 levels.
    LevelsTxt->text = std::to_string(kCampaignWon - 1);
    TriesTxt->text = std::to_string(CampaignRecord::Tries());
    FelledTxt->text = std::to_string(CampaignRecord::Felled());
    GoldTxt->text = std::to_string(CampaignRecord::GoldEarned());
}

void VictoryPanel::OnClose() {
    gameObject().setActive(false);
    WinPanel::OpenExits();
}

} // namespace Sylvark
