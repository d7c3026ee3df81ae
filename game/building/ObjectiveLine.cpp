#include "game/building/ObjectiveLine.h"

#include "game/building/Foundation.h"
#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/GameManger.h"
#include "game/flow/VictoryPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Sylvark {
namespace {

constexpr int kCampaignWon = VictoryPanel::kCampaignWon;
constexpr int kStages = 7;  // stages with a pad to build; from 7 on the portal door stands
constexpr std::array<const char*, kStages> kGoals{
    "Build the keep",       "Build the logging yard", "Build the shop",       "Build the blacksmith",
    "Build the tower college", "Build the hospital",  "Build the portal door",
};

} // namespace

void ObjectiveLine::Text(std::string& line, int stage, int have, int need, int level) {
    // Written into the label's own text, which keeps its room: a new count allocates nothing.
    auto number = [&line](int n) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, n);
        if (written.ec == std::errc()) line.append(digits, static_cast<size_t>(written.ptr - digits));
    };
    line.clear();
    if (stage < 0) stage = 0;
    if (stage >= kStages && level >= kCampaignWon) {
        // The door sends no one in any more; the base still grows.
        line += "Campaign won — all 30 levels defended; chop, build and upgrade on";
        return;
    }
    if (stage >= kStages) {
        line += "Step onto the portal door to defend level ";
        number(std::max(level, 1));
        return;
    }
    // What he carries and what the pad still asks for, apart: "45 / 100" read as progress.
    line += kGoals[static_cast<size_t>(stage)];
    line += " — carrying ";
    number(std::max(have, 0));
    line += " — ";
    number(std::max(need, 0));
    line += " more needed at the glowing pad";
}

int ObjectiveLine::Need(const GameManger& gm, int stage) const {
    // A stage beyond StageCosts costs 0, which also caps the pad's count below at 0.
    const int cost = stage < static_cast<int>(StageCosts.size()) ? StageCosts[static_cast<size_t>(stage)] : 0;
    if (stage >= static_cast<int>(gm.Foundation.size())) return cost;
    const eng::GameObject* pad = gm.Foundation[static_cast<size_t>(stage)].get();
    const Foundation* f = pad ? pad->getComponent<Foundation>() : nullptr;
    if (!f || !f->NumTxt) return cost;
    const std::string& shown = f->NumTxt->text();
    int need = 0;
    const auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), need);
    // The label counts only if all of it parses as a number, and never for more than the cost.
    // With a cost of 300, "255" gives 255, while "900" or "255 logs" gives 300.
    return ec == std::errc() && end == shown.data() + shown.size() ? std::min(need, cost) : cost;
}

const char* ObjectiveLine::ExitsText(bool nextLevelOpen) {
    return nextLevelOpen ? "Level won — walk into a portal: \"Next level\" fights on, \"Home\" spends the reward"
                         : "Campaign won — walk into the \"Home\" portal";
}

int ObjectiveLine::OpenExits(const GameManger& gm) {
    if (!gm.IsCopy) return 0;  // the exits stand only once the level is won
    int open = 0;
    for (size_t i = 0; i < gm.WinExportlDor.size(); ++i)
        if (const eng::GameObject* p = gm.WinExportlDor[i].get(); p && p->activeInHierarchy()) open |= 1 << i;
    return open;
}

void ObjectiveLine::update() {
    GameManger* gm = alive(GameManger::_instance);
    // In a level the line is the level bar's business, until the win opens the exits.
    const int exits = gm ? OpenExits(*gm) : 0;
    const bool show = gm && (!gm->IsCopy || exits != 0);
    if (Panel && Panel->activeSelf() != show) Panel->setActive(show);
    if (!show) return;
    if (Canvas) {
        float top = Canvas->size().x < NarrowWidth ? NarrowTop : WideTop;
        if (gm->IsCopy) top -= LevelBarDrop;
        const eng::Vec3 at = Panel ? Panel->transform().localPosition() : eng::Vec3(0.0f);
        if (Panel && at.y != top) Panel->transform().setLocalPosition(eng::Vec3(at.x, top, at.z));
    }
    if (!Label) return;
    if (exits != 0) {
        // The next-level portal is the first exit; the return portal the second.
        if (exits != shownExits_) Label->text = ExitsText((exits & 1) != 0);
        shownExits_ = exits;
        shownStage_ = -1;
        return;
    }
    shownExits_ = 0;
    const int stage = saved::BuildStage();
    const int have = saved::Tree(), need = stage < kStages ? Need(*gm, stage) : 0, level = saved::Level();
    if (stage == shownStage_ && have == shownHave_ && need == shownNeed_ && level == shownLevel_) return;
    shownStage_ = stage;
    shownHave_ = have;
    shownNeed_ = need;
    shownLevel_ = level;
    Text(Label->text, stage, have, need, level);
}

} // namespace Sylvark
