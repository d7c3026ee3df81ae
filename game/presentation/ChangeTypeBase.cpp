#include "game/presentation/ChangeTypeBase.h"

#include <cmath>

namespace Sylvark {

namespace {
// Truncation towards zero, saturating instead of overflowing on absurd inputs.
int truncate(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
// The difference as the curves use it: an integer (wide enough for any pair of ints).
double span(int startNum, int targetNum) { return static_cast<double>(targetNum) - static_cast<double>(startNum); }
} // namespace

int LinearType::ChangeText(float time) {
    const float t = time / duration;
    return truncate(t * static_cast<float>(span(startNum, targetNum)));
}

int EaseinType::ChangeText(float time) {
    const float t = time / duration;
    return truncate(t * (t * static_cast<float>(span(startNum, targetNum))));
}

int EaseoutType::ChangeText(float time) {
    const float t = time / duration;
    return truncate(std::sin(static_cast<double>(t) * 1.5707963267948966) * span(startNum, targetNum));
}

std::unique_ptr<ChangeTypeBase> MakeChangeType(ChangeType type, int startNum, int targetNum, float duration) {
    switch (type) {
    case ChangeType::Linear: return std::make_unique<LinearType>(startNum, targetNum, duration);
    case ChangeType::Easein: return std::make_unique<EaseinType>(startNum, targetNum, duration);
    case ChangeType::Easeout: return std::make_unique<EaseoutType>(startNum, targetNum, duration);
    }
    return nullptr;
}

} // namespace Sylvark
