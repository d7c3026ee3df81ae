#pragma once
// A log the logging yard produced: it rises out of the yard, settles into its slot and rests
// there until a collection calls it to the hero, whom it flies to and vanishes on touching.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <vector>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace Sylvark {

class LoggingFieldTree : public eng::Component {
public:
    float TimeUp = 0.7f;
    float TimeMove = 0.7f;
    std::vector<eng::Handle<eng::GameObject>> LoggingTreeObj;
    int LoggingTreeIndex = 0;
    bool IsStop = false;
    bool IsCollision = false;
    eng::Handle<eng::GameObject> Player;
    eng::Handle<eng::GameObject> target;  // the hero's head; a hero re-created after a death has a new one

    static constexpr float kRiseSpeed = 2.0f;
    static constexpr float kFlyRate = 10.0f;

    void fixedUpdate() override;
    void onTriggerStay(eng::Collider& other) override;

private:
    eng::Routine settle(eng::Vec3 from, eng::Vec3 to, float seconds);
    void findHero();
    bool settling_ = false;
};

} // namespace Sylvark
