#include "game/wood/TreeReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Sylvark {

void TreeReward::onEnable() {
    Player = scene().findWithTag("Player");
    originOff = eng::Vec3(static_cast<float>(-(eng::Screen::width() / 2)),
                          static_cast<float>(originHeight - eng::Screen::height() / 2), 0.0f);
    eng::Vec3 screen(0.0f);
    eng::Camera* cam = eng::Camera::mainOf(scene());
    if (cam && Player) screen = cam->worldToScreenPoint(Player->transform().position());
    Target = screen + originOff;
    Target.z = 0.0f;
    transform().setLocalPosition(Target);
}

void TreeReward::update() {
    MoveTime -= eng::Time::deltaTime();
    if (MoveTime > 0.0f) {
        const eng::Vec3 up = transform().localRotation() * eng::Vec3(0, 1, 0);
        transform().setLocalPosition(transform().localPosition() + up * (kRiseSpeed * eng::Time::deltaTime()));
    } else {
        scene().destroy(&gameObject());
    }
}

} // namespace Sylvark
