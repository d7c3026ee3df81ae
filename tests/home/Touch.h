#pragma once
// The hero walks up to a solid object: placed at `from`, he presses on by `stepBy` each frame
// (his body cannot pass into it, so he ends up touching it) for `frames` frames.
#include "tests/home/MiniHome.h"

#include "engine/physics/Rigidbody.h"

#include <functional>

namespace hometest {

inline void pressInto(MiniHome& home, eng::Vec3 from, eng::Vec3 stepBy, const std::function<void(int)>& step,
                      int frames = 12) {
    home.moveHero(from);
    auto* body = home.heroObj->getComponent<eng::Rigidbody>();
    body->setConstraints(eng::RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < frames; ++i) {
        body->movePosition(home.heroObj->transform().position() + stepBy);
        step(1);
    }
    body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
}

} // namespace hometest
