/*
 * Reads a label's number at start, then rolls it towards a target frame by frame. ChangeTo() fixes
 * the start, target and curve and raises isStartChange; update() adds the frame time, asks the
 * curve for an offset from startNum and writes the label through show(). When the time is up the
 * target becomes the new startNum, so the next count goes on from there.
 */
#include "game/presentation/CountingNumber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <string>

namespace Sylvark {

int CountingNumber::LabelNumber(std::string_view text, int fallback) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    if (negative) v = -v;
    // The sign is applied in long long before the range test: "-2147483648" is read as 2147483648,
    // negated and accepted, while the same digits without a sign give the fallback.
    if (v > 2147483647LL || v < -2147483648LL) return fallback;
    return static_cast<int>(v);
}

bool CountingNumber::IsInt(std::string_view value) {
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
    for (char c : value)
        if (c < '0' || c > '9') return false;
    return true;
}

void CountingNumber::start() {
    mText = gameObject().getComponent<eng::ui::Text>();
    if (mText && IsInt(mText->text)) startNum = LabelNumber(mText->text, startNum);
}

void CountingNumber::ChangeTo(int target, float seconds) {
    currTime = startNum;
    targetNum = target;
    duration = seconds;
    time = 0.0f;
    isStartChange = true;
    // An unknown curve keeps the previous one.
    if (auto curve = MakeChangeType(changeType, startNum, targetNum, duration)) changeText = std::move(curve);
}

void CountingNumber::show(int value) {
    if (eng::ui::Text* t = mText.get()) t->text = std::to_string(value);
}

void CountingNumber::update() {
    if (isStartChange) {
        time += eng::Time::deltaTime();
        if (time < duration) {
            const int offset = changeText ? changeText->ChangeText(time) : 0;
            const int v = static_cast<int>(static_cast<long long>(offset) + startNum);
            // Several frames can yield the same whole number, so the label is written only on a
            // change.
            if (v != currTime) {
                currTime = v;
                eng::Log::info("{}", v);
                show(v);
            }
        } else {
            // The target itself is written, so the curve's truncation cannot leave the count one
            // short; a duration of 0 gets here on the first update.
            show(targetNum);
            changeText.reset();
            time = 0.0f;
            isStartChange = false;
            startNum = targetNum;
        }
    }
    if (eng::Input::instance().secondaryButtonDown()) ChangeTo(targetNum, duration);
}

} // namespace Sylvark
