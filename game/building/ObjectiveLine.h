#pragma once
// The objective line of the HUD: one sentence that always says what to do next at home, with
// the logs carried and the logs the open building still needs ("Build the keep — carrying 45 —
// 100 more needed at the glowing pad"). Hidden during level runs, where the level bar takes over,
// until a win opens the exit portals: then it names them.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Canvas;
class Text;
} // namespace ui
} // namespace eng

namespace Sylvark {

class GameManger;

class ObjectiveLine : public eng::Component {
public:
    eng::Handle<eng::ui::Text> Label;
    eng::Handle<eng::GameObject> Panel;  // the line and its backing, shown and hidden with it
    eng::Handle<eng::ui::Canvas> Canvas;
    // The panel hangs from the top edge: this far down on a wide screen, and lower, under the
    // corner counters, on a screen narrower than NarrowWidth canvas units (a phone held upright).
    float WideTop = -24.0f;
    float NarrowTop = -150.0f;
    float NarrowWidth = 1000.0f;
    // In a level, the line hangs this much lower, under the level bar.
    float LevelBarDrop = 52.0f;
    // Logs of the building whose pad opens at each build stage 0..6 (keep, logging yard, shop,
    // blacksmith, tower college, hospital, portal door): scene data.
    std::vector<int> StageCosts;

    void update() override;

    // The line for a build stage, `have` logs carried, `need` still wanted by its building,
    // written over `line`.
    static void Text(std::string& line, int stage, int have, int need, int level);
    // The line in a won level, once its exit portals stand.
    static const char* ExitsText(bool nextLevelOpen);

private:
    // Logs the open pad's building still needs: the count its pad shows once a site stands on
    // it (the site lowers it with every log), else the building's cost.
    int Need(const GameManger& gm, int stage) const;
    // The won level's exit portals on show, a bit per exit (1 next level, 2 return); 0 at home.
    static int OpenExits(const GameManger& gm);

    // The line is rebuilt only when what it says changes, so steady frames allocate nothing.
    int shownStage_ = -1, shownHave_ = -1, shownNeed_ = -1, shownLevel_ = -1, shownExits_ = 0;
};

} // namespace Sylvark
