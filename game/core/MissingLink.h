#pragma once
// A scene reference a component needs but was not given: said once per component in the log,
// and the caller skips the step.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string_view>

namespace Sylvark {

// `reported` is the component's own flag, so each component says it once.
inline void reportMissing(bool& reported, const eng::Component& c, std::string_view what, std::string_view skipped) {
    if (reported) return;
    reported = true;
    eng::Log::warn("{}: {} is not set; {} skipped", c.gameObject().name(), what, skipped);
}

} // namespace Sylvark
