#pragma once
// The small picture a group's last log piece shows: it appears over the hero on screen and
// floats up for MoveTime seconds, waiting under the band of counters and objective along the top
// edge if it gets there. Pictures come from the pool and go back to it.
#include "game/core/IControl.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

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

    // The band along the top edge it never rises into, in canvas units: the counters and the
    // objective line live there. Deeper on a screen narrower than NarrowWidth (held upright),
    // where the objective line sits under the counters.
    float TopClear = 112.0f;
    float NarrowTopClear = 238.0f;
    float NarrowWidth = 1000.0f;
    static constexpr float kHalfHeight = 28.0f;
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
    // The highest its centre may go.
    float ceiling() const;
    // The badge resting under the band gives way to the one arriving there.
    void evictResting();
    // The badges where this one appears go back to the pool.
    void makeWay();
    std::vector<eng::GameObject*> gone_;
    float builtMoveTime_ = 2.0f;
    bool resting_ = false;
};

} // namespace Sylvark
