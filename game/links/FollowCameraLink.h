#pragma once
// The follow camera's offset as the flow sets it (the death panel puts it back to the play
// view). `CameraShareScript` derives from it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Sylvark {

class FollowCameraLink : public eng::Component {
public:
    eng::Vec3 Dir{0.0f};  // camera position = hero position - Dir
};

} // namespace Sylvark
