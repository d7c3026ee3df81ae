#include "game/flow/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/core/TimeFreeze.h"

namespace Sylvark {

eng::Handle<PausePanel> PausePanel::_instance;

namespace {

void saveToDisk() {
    eng::Prefs::instance().commit();
    eng::Prefs::instance().sync();
}

} // namespace

void PausePanel::awake() {
    if (!_instance || _instance->destroyed()) _instance = this;
}

void PausePanel::onDestroy() {
    if (_instance.get() == this) _instance.reset();
    if (paused_) TimeFreeze::release(this);
}

void PausePanel::update() {
    eng::Input& in = eng::Input::instance();
    if (paused_) {
        if (inSettings_ && !(SettingsPanel && SettingsPanel->activeInHierarchy())) {
            inSettings_ = false;
            if (Panel) Panel->setActive(true);
        }
        if (in.padPressedFree(eng::PadButton::Start) && !inSettings_) OnResume();
        return;
    }
    const bool asked = in.keyPressedFree(eng::Key::Escape) || in.padPressedFree(eng::PadButton::Start);
    // A panel that holds the game (the title, the death panel, a guide page) answers Escape
    // itself and Start waits until it is closed; over a building's card the game pauses.
    const eng::ui::FocusGroup* open = eng::ui::UiSystem::ensure(scene()).focus().openGroup();
    if (asked && !(open && open->modal)) Open();
}

void PausePanel::Open() {
    if (paused_) return;
    paused_ = true;
    // One clock hold with the ads: an ad closing under the pause card, or the pause lifted under
    // an ad, leaves the game frozen until both are gone.
    TimeFreeze::hold(this);
    if (Panel) Panel->setActive(true);
    eng::Log::info("game paused");
}

void PausePanel::OnResume() {
    if (!paused_) return;
    paused_ = false;
    inSettings_ = false;
    if (Panel) Panel->setActive(false);
    if (SettingsPanel) SettingsPanel->setActive(false);
    TimeFreeze::release(this);
    eng::Log::info("game resumed");
}

void PausePanel::OnSettings() {
    if (!paused_ || !SettingsPanel) return;
    inSettings_ = true;
    if (Panel) Panel->setActive(false);
    SettingsPanel->setActive(true);
}

void PausePanel::OnQuit() {
    saveToDisk();
    eng::Log::info("quit from the pause panel");
    eng::Input::instance().requestQuit();
}

} // namespace Sylvark
