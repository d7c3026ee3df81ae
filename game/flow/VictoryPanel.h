#pragma once
// The campaign's end: shown over the last arena once its win panel is closed, with the game's
// figures (game time, levels, level runs, skeletons felled, gold earned). Its button opens the
// way home, where the portal door says the campaign is won.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng::ui {
class Text;
}

namespace Sylvark {

class VictoryPanel : public eng::Component {
public:
    // The stored level once the last level has been won.
    static constexpr int kCampaignWon = 31;

    eng::Handle<eng::ui::Text> TimeTxt, LevelsTxt, TriesTxt, FelledTxt, GoldTxt;

    // "2 h 05 min" (or "45 min" under an hour).
    static std::string GameTime(int seconds);

    void onEnable() override;
    void OnClose();

private:
    bool missingTexts_ = false;
};

} // namespace Sylvark
