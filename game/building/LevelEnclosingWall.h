#pragma once
// The enclosing walls of the home area. They rise with their animation the first time they
// appear and stand still on every later start. The choice is made the moment they are shown:
// the keep's second upgrade shows them and saves the flag in the same call, so a choice made a
// frame later would already see the flag and never let them rise.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace Sylvark {

class LevelEnclosingWall : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> Wall;

    void onEnable() override;
    // Walls handed over after the choice follow it too.
    void start() override;

private:
    void apply();
    bool rise_ = false;
};

} // namespace Sylvark
