/*
 * Closes the panel's object on a click, wired in two steps: awake binds OnInit by name, and the
 * first enabling invokes that name one second later, so awake must come first.
 */
#include "game/services/promotion/AboutCo.h"

#include "game/services/ads/IronManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void AboutCo::awake() { bindMethod("OnInit", [this] { OnInit(); }); }

void AboutCo::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    invoke("OnInit", 1.0f);
    if (_verText)
        if (auto* iron = IronManager::Instance()) _verText->text = iron->sdkVer;
}

void AboutCo::OnInit() {
    if (auto* button = getComponent<eng::ui::Button>()) {
        // A handle, because the button may hold this listener after the component is gone.
        eng::Handle<AboutCo> self(this);
        button->onClick.addListener([self] {
            if (self) self->onClickBtn();
        });
    }
}

void AboutCo::onClickBtn() { scene().destroy(&gameObject()); }
