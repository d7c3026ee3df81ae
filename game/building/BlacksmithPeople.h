#pragma once
// The smith character: his hammer animation strikes (TAttack) and the sparks fly briefly.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
class GameObject;
} // namespace eng

namespace Sylvark {

class BlacksmithPeople : public eng::Component {
public:
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::GameObject> IronEffect;
    float EffectTime = 1.0f;

    void awake() override;
    void start() override;
    void update() override;
    void TAttack();
};

} // namespace Sylvark
