#pragma once
// The blast volume of an exploding skeleton: everything with hit points it catches (the hero,
// towers, wall segments, other monsters) loses a share of its full hit points, more the
// nearer it stands to the centre.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstddef>
#include <vector>

namespace eng {
class Collider;
class GameObject;
} // namespace eng

namespace Sylvark {

class Blast : public eng::Component {
public:
    eng::Handle<eng::GameObject> BlastObj;  // the centre distances are measured from
    float HurtNum = 10.0f;                  // damage of the last catch

    // Share of the victim's MaxHp taken at `distance` from the centre.
    static float Share(float distance);

    // Room for a crowd caught at once, taken as the skeleton is made, not as it blows up.
    static constexpr size_t kCaughtAtOnce = 32;
    Blast() { caught_.reserve(kCaughtAtOnce); }

    void onTriggerEnter(eng::Collider& other) override;
    // A closed volume forgets what it caught, so the next opening catches everything anew.
    void fixedUpdate() override;

private:
    std::vector<eng::Handle<eng::GameObject>> caught_;
};

} // namespace Sylvark
