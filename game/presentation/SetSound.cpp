/*
 * Hands two buttons to the ad facade, toggles mute and shows or hides the panel. The mute flag
 * lives in AudioManager, not here, so CloseSound() reads it afresh on each press and does nothing
 * without a live manager.
 */
#include "game/presentation/SetSound.h"

#include "game/core/Alive.h"
#include "game/flow/GameManger.h"
#include "game/presentation/AudioManager.h"
#include "game/services/ads/IronManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Sylvark {

void SetSound::start() {
    if (IronManager* iron = IronManager::Instance()) iron->SetTowButton(MoreGames.get(), Evaluate.get());
}

void SetSound::CloseSound() {
    AudioManager* audio = alive(AudioManager::_instance);
    if (!audio) return;
    if (audio->IsCloseAudio) {
        audio->IsCloseAudio = false;
        if (eng::ui::Image* img = but.get()) img->sprite = OpenImg;
        GameManger* gm = alive(GameManger::_instance);
        // With no live GameManger the choice falls to PlayBgClick(), the same as when IsCopy is
        // false.
        if (gm && gm->IsCopy) audio->PlayBattleClick();
        else audio->PlayBgClick();
    } else {
        audio->IsCloseAudio = true;
        if (eng::ui::Image* img = but.get()) img->sprite = CloseImg;
    }
}

void SetSound::OnOpen() {
    if (Bg) Bg->setActive(true);
}

void SetSound::OnClose() {
    if (Bg) Bg->setActive(false);
}

} // namespace Sylvark
