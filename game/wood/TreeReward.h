#pragma once
// The small picture a group's last log piece shows: it appears over the hero on screen and
// floats up for MoveTime seconds. Pictures come from the pool and go back to it.
#include "game/core/IControl.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class TreeReward : public eng::Component, public IControl {
public:
    int originHeight = 100;
    float QueueGap = 64.0f;  // a badge starts this far above one still rising where it would appear
    float MoveTime = 2.0f;
    eng::Vec3 originOff{0.0f};
    eng::Vec3 Target{0.0f};
    eng::Handle<eng::GameObject> Player;

    static constexpr float kRiseSpeed = 300.0f;  // canvas units per second

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    void Spawn() override;
    void UnSpwan() override {}

private:
    // Above the pictures still rising where this one would appear.
    void queue();
    float builtMoveTime_ = 2.0f;
};

} // namespace Sylvark
