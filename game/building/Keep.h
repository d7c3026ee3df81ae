#pragma once
// The keep's look follows its upgrade level: one model per level, only that one shown.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace Sylvark {

class Keep : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> UpgradeKeep;  // index = keep level

    void update() override;
};

} // namespace Sylvark
