/*
 * Locks the joystick while the login panel is up and times the swing that follows it. OnCloseLogin
 * starts the guide tweens, sets IsLoad and hides the panel; update then runs tim down and clears
 * IsLoad.
 */
#include "game/flow/UIManger.h"


#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"

namespace Sylvark {

eng::Handle<UIManger> UIManger::_instance;

void UIManger::awake() {
    if (!_instance || _instance->destroyed()) _instance = this;
    eng::TweenSystem::ensure(scene());
}

void UIManger::onDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void UIManger::start() {
    if (pos_1) pos_1->setPosition(eng::Vec3(16.0f, 0.0f, 0.0f));
    holdOnTitleScreen();
}

void UIManger::holdOnTitleScreen() {
    if (!MoveJoystick) return;
    const bool title = LoginPanel && LoginPanel->activeInHierarchy();
    if (MoveJoystick->enabled() == title) MoveJoystick->setEnabled(!title);  // disabling releases a held stick
}

void UIManger::OnCloseLogin() {
    // The guides arrive after 1.5 s, half a second before the swing ends; setLink ties each tween
    // to its object's life.
    if (pos) eng::Tween::moveLocal(*pos, eng::Vec3(0.0f, -8.5f, 10.5f), kGuideMoveSeconds).setLink(pos->gameObject());
    if (pos_1) eng::Tween::moveLocal(*pos_1, eng::Vec3(40.0f, 0.0f, 0.0f), kGuideMoveSeconds).setLink(pos_1->gameObject());
    IsLoad = true;
    Played = true;
    if (LoginPanel) LoginPanel->setActive(false);
    holdOnTitleScreen();
}

void UIManger::update() {
    holdOnTitleScreen();
    if (!IsLoad) return;
    tim -= eng::Time::deltaTime();
    if (tim <= 0.0f) {
        // Refilled here so that another OnCloseLogin gets a full swing.
        tim = kSwingSeconds;
        IsLoad = false;
    }
}

} // namespace Sylvark
