/*
 * Places a countdown marker for a Target in the world and fills its ring. Each update() first asks
 * SensorShowHideState() whether the target is on screen; the answer, left in Isfollow, decides
 * between sitting at the target and waiting at one side with a pointer turned towards it. The
 * timer then advances whether or not there is a target, and switches the object off when the
 * duration is over.
 */
#include "game/flow/CircleProcess.h"

#include "game/core/MissingLink.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/links/WaveSkip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenAnchor.h"

#include <algorithm>
#include <cmath>

namespace Sylvark {

void CircleProcess::onEnable() {
    if (offsetSet_) return;  // only when first enabled
    offsetSet_ = true;
    isPlay = true;
    originOff = eng::ui::screenAnchorOffset(originHeight);
}

void CircleProcess::SensorShowHideState(const eng::GameObject& posW) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec3 p = cam->worldToScreenPoint(posW.transform().position());
    // A point behind the camera has negative z though its x and y may still lie within the screen.
    const bool onScreen = p.z >= 0.0f && p.x >= 0.0f && p.x <= static_cast<float>(eng::Screen::width()) && p.y >= 0.0f &&
                          p.y <= static_cast<float>(eng::Screen::height());
    if (onScreen) {
        if (ImgAngle) ImgAngle->setActive(false);
        Isfollow = false;
        return;
    }
    // Signed angle about the screen normal from up to the direction of the seat.
    const eng::ui::Canvas* canvas = gameObject().getComponentInParent<eng::ui::Canvas>(true);
    // The target's point is in screen pixels, so the marker's own position is converted to match
    // before the two are subtracted.
    const eng::Vec3 self = canvas ? canvas->localToScreen(transform().position()) : transform().position();
    eng::Vec3 d = p - self;
    d.z = 0.0f;
    // Straight up is 0 and angles grow counter-clockwise: a target directly to the right gives
    // -90, to the left 90.
    const float angle = std::atan2(-d.x, d.y) * eng::kRad2Deg;
    if (ImgAngle) {
        ImgAngle->transform().setLocalEulerAngles(eng::Vec3(0.0f, 0.0f, angle));
        ImgAngle->setActive(true);
    }
    Isfollow = true;
}

float CircleProcess::heightLimit() const {
    // A screen shorter than the layout's would hold the marker above its top edge.
    const auto* canvas = gameObject().getComponentInParent<eng::ui::Canvas>(true);
    if (!canvas) return kMaxHeight;
    // Never negative, since the caller clamps between -limit and limit and std::clamp needs its
    // bounds in order.
    return std::min(kMaxHeight, std::max(0.0f, canvas->size().y * 0.5f - kEdgeMargin));
}

float CircleProcess::topLimit(float clear) const {
    const auto* canvas = gameObject().getComponentInParent<eng::ui::Canvas>(true);
    if (!canvas) return kMaxHeight;
    return std::max(0.0f, canvas->size().y * 0.5f - clear);
}

void CircleProcess::update() {
    const int wave = LoadEnemyManager::WaveNumber;
    if ((wave == 1 && WaveSkip::IsAdvance_1) || (wave == 2 && WaveSkip::IsAdvance_2)) gameObject().setActive(false);

    // hadTarget_ tells a target that has gone from one not yet assigned; the latter leaves the
    // marker running.
    if (!Target && hadTarget_) {
        // The level it counted down for is gone (the hero came home after a death).
        gameObject().setActive(false);
        isPlay = false;
        return;
    }
    if (Target) {
        hadTarget_ = true;
        SensorShowHideState(*Target);
        if (eng::Camera* cam = eng::Camera::main()) {
            TargetPos = cam->worldToScreenPoint(Target->transform().position()) + originOff;
            TargetPos.z = 0.0f;
            // Screen pixels to canvas units, for windows larger or smaller than the layout's.
            if (const auto* canvas = gameObject().getComponentInParent<eng::ui::Canvas>(true))
                if (const float scale = canvas->scaleFactor(); scale > 0.0f) TargetPos /= scale;
        }
        if (Isfollow) {
            transform().setLocalScale(eng::Vec3(1.0f));
            const float limit = heightLimit();
            // Off screen only the sign of x matters, choosing the side; the height still follows
            // the target within the limits.
            transform().setLocalPosition(eng::Vec3(TargetPos.x >= 0.0f ? kSideOffset : -kSideOffset,
                                                   std::clamp(TargetPos.y, -limit, std::min(limit, topLimit(kTopClear))),
                                                   TargetPos.z));
        } else {
            transform().setLocalScale(eng::Vec3(0.8f));
            transform().setLocalPosition(eng::Vec3(TargetPos.x, std::min(TargetPos.y, topLimit(kTopBand)), TargetPos.z));
        }
    }

    if (isPlay) {
        timer += eng::Time::deltaTime();
        // A duration of 0 or less counts as full, which avoids dividing by zero; the marker then
        // closes in this same frame.
        const float t = duration > 0.0f ? timer / duration : 1.0f;
        if (processTrans) processTrans->setFillAmount(std::clamp(t, 0.0f, 1.0f));
        else reportMissing(missingFill_, *this, "processTrans", "the radial fill");
        if (timer >= duration) {
            gameObject().setActive(false);
            // onEnable() sets isPlay only the first time, so showing the marker again does not
            // restart the countdown unless isPlay is set too.
            isPlay = false;
            timer = 0.0f;
        }
    }
}

} // namespace Sylvark
