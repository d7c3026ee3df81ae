#pragma once
// The guide at home: while a pad is open, a row of arrows at the hero's feet leading to the
// nearest standing tree while he carries no logs and to that pad once he does, and a glow
// under the pad.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace Sylvark {

class Tree;

class GuideTrail : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> Arrows;  // laid out in order from the hero
    eng::Handle<eng::GameObject> PadGlow;
    float FirstGap = 2.0f;   // metres from the hero to the first arrow
    float Spacing = 1.6f;    // between arrows
    float StopShort = 1.5f;  // no arrow closer than this to the goal

    void start() override;
    void lateUpdate() override;

    // Where the arrows lead now; false when they are not shown.
    bool Goal(eng::Vec3& out) const { return hasGoal_ ? (out = goal_, true) : false; }

private:
    eng::GameObject* openPad() const;
    Tree* nearestStandingTree(const eng::Vec3& from) const;
    void layArrows(const eng::Vec3& from, bool show);

    std::vector<eng::Handle<Tree>> trees_;
    eng::Handle<Tree> nearest_;
    float searchIn_ = 0.0f;
    float clock_ = 0.0f;
    bool hasGoal_ = false;
    eng::Vec3 goal_{0.0f};
};

} // namespace Sylvark
