#pragma once
// The curves a rolling number follows: each gives the whole-number offset from the start value
// after `time` seconds of a count lasting `duration`.
#include <memory>

namespace Sylvark {

enum class ChangeType { Linear = 0, Easein = 1, Easeout = 2 };

class ChangeTypeBase {
public:
    ChangeTypeBase(int startNum, int targetNum, float duration)
        : startNum(startNum), targetNum(targetNum), duration(duration) {}
    virtual ~ChangeTypeBase() = default;

    int startNum;
    int targetNum;
    float duration;

    // Offset from startNum, truncated towards zero.
    virtual int ChangeText(float time) = 0;
};

class LinearType : public ChangeTypeBase {
public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) override;
};

// Quadratic: slow start.
class EaseinType : public ChangeTypeBase {
public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) override;
};

// Quarter sine: fast start, slow finish.
class EaseoutType : public ChangeTypeBase {
public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) override;
};

// The curve of a kind; null for a kind outside the three.
std::unique_ptr<ChangeTypeBase> MakeChangeType(ChangeType type, int startNum, int targetNum, float duration);

} // namespace Sylvark
