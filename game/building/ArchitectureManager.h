#pragma once
// Marks a building object with its building type.
#include "engine/core/Component.h"

namespace Sylvark {

class ArchitectureManager : public eng::Component {
public:
    int Type = 0;
};

} // namespace Sylvark
