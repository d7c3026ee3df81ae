#pragma once
// A seat's countdown marker on screen: a radial image fills over the waiting time, then the
// marker hides. While the seat is on screen the marker sits over it; while it is off screen
// the marker is held left or right of the centre and an arrow points towards the seat.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
} // namespace eng

namespace Sylvark {

class CircleProcess : public eng::Component {
public:
    eng::Handle<eng::ui::Image> processTrans;  // the radial fill
    float timer = 0.0f;
    float duration = 0.0f;
    bool isPlay = false;
    eng::Handle<eng::GameObject> ImgAngle;  // the arrow shown while the seat is off screen
    eng::Handle<eng::GameObject> Target;    // the seat
    eng::Vec3 TargetPos{0.0f};
    int originHeight = 100;
    eng::Vec3 originOff{0.0f};
    bool Isfollow = false;  // the seat is off screen

    static constexpr float kSideOffset = 200.0f;
    static constexpr float kMaxHeight = 870.0f;
    static constexpr float kEdgeMargin = 60.0f;  // an off-screen marker stays this far inside the screen
    // Markers keep clear of the top band where the counters and the objective line live: one
    // held aside stays this far below the top edge, one over its seat at least kTopBand.
    static constexpr float kTopClear = 300.0f;
    static constexpr float kTopBand = 210.0f;

    void onEnable() override;
    void update() override;

    // Whether `posW` is on screen: hides the arrow, or turns it towards the seat and shows it.
    void SensorShowHideState(const eng::GameObject& posW);

private:
    float heightLimit() const;
    float topLimit(float clear) const;
    bool offsetSet_ = false;
    bool hadTarget_ = false;
    bool missingFill_ = false;
};

} // namespace Sylvark
