#pragma once
// A log leaving the hero for the construction site he feeds (GameManger::FoundationObj); the
// site takes it when it arrives. With no site to feed it waits where it is.
#include "engine/core/Component.h"

namespace Sylvark {

class TreeConsume : public eng::Component {
public:
    static constexpr float kFollowRate = 5.0f;
    void update() override;
};

} // namespace Sylvark
