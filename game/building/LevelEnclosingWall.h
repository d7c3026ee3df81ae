#pragma once
// The enclosing walls of the home area. They rise with their animation the first time they
// appear (the keep's second upgrade shows them before it saves the flag) and stand still on
// every later start.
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

    void start() override;
};

} // namespace Sylvark
