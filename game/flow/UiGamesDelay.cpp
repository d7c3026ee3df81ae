/*
 * Binds the hiding to a name once, so that every enabling can schedule it by that name.
 */
#include "game/flow/UiGamesDelay.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

void UiGamesDelay::awake() {
    bindMethod("Hide", std::function<void()>([this] { gameObject().setActive(false); }));
}

void UiGamesDelay::onEnable() { invoke("Hide", kShowSeconds); }

} // namespace Sylvark
