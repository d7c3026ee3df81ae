#pragma once
// The wave-skip offer: accepting calls the current wave at once.
#include "engine/core/Component.h"

namespace Sylvark {

class AdvanceTipsPanel : public eng::Component {
public:
    void OnAdvance();
    void OnClose();
};

} // namespace Sylvark
