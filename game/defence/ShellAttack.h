#pragma once
// The cannon shell's blast area: every monster entering it while it is open takes one hit.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class ShellAttack : public eng::Component {
public:
    float AttackNum = 0.0f;

    void onTriggerEnter(eng::Collider& other) override;

private:
    void Hit(eng::GameObject& monster);
};

} // namespace Sylvark
