#pragma once
// On a fallen tower's ruin: once a level has been won the tower's slot object, ruin and all,
// is hidden.
#include "engine/core/Component.h"

namespace Sylvark {

class BartizanDestroy : public eng::Component {
public:
    void update() override;
};

} // namespace Sylvark
