#pragma once
// The regrowth zone around one tree: a felled tree stands up again after RefreshTime seconds,
// counted only while the hero stays out of the zone.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class Tree;

class TreeRefresh : public eng::Component {
public:
    static constexpr float kRefreshSeconds = 120.0f;

    eng::Handle<eng::GameObject> TreeObj;
    eng::Handle<Tree> tr;
    float RefreshTime = kRefreshSeconds;

    void start() override;
    void update() override;
    void onTriggerStay(eng::Collider& other) override;
};

} // namespace Sylvark
