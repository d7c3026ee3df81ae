#pragma once
// A label that rolls its number from the current value to a target over a given time along one
// of the ChangeType curves. It starts from the number its label shows; the secondary pointer
// button recounts to the last target.
#include "game/presentation/ChangeTypeBase.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string_view>

namespace eng::ui {
class Text;
}

namespace Sylvark {

class CountingNumber : public eng::Component {
public:
    ChangeType changeType = ChangeType::Linear;
    eng::Handle<eng::ui::Text> mText;
    int startNum = 0;
    int currTime = 0;  // the number shown last during a count
    int targetNum = 0;
    float duration = 0.0f;
    bool isStartChange = false;
    float time = 0.0f;
    std::unique_ptr<ChangeTypeBase> changeText;

    void start() override;
    void update() override;

    void ChangeTo(int targetNum, float duration);
    // An optional sign followed by digits only (an empty text qualifies).
    static bool IsInt(std::string_view value);
    // The number a label shows; an empty text or a lone sign reads as 0, one out of range
    // keeps `fallback`.
    static int LabelNumber(std::string_view text, int fallback);

private:
    void show(int value);
};

} // namespace Sylvark
