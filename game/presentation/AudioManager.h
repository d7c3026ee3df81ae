#pragma once
// Every sound of the game: two music tracks (home and battle) that replace each other and five
// one-shot effects. While muted every request is ignored and all sources are kept silent.
#include "game/links/MusicLink.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class AudioSource;
}

namespace Sylvark {

class AudioManager : public MusicLink {
public:
    // The first audio manager that woke.
    static eng::Handle<AudioManager> _instance;

    eng::Handle<eng::AudioSource> BgAudio;       // home music
    eng::Handle<eng::AudioSource> BattleAudio;   // music while the hero is in a level
    eng::Handle<eng::AudioSource> sylvarkAudio;  // chopping, structures hit
    eng::Handle<eng::AudioSource> AttackAudio;   // the hero's weapon hitting
    eng::Handle<eng::AudioSource> ButtonAudio;   // buttons and purchases
    eng::Handle<eng::AudioSource> BartizanAudio; // archer-tower shot
    eng::Handle<eng::AudioSource> TurretAudio;   // cannon-tower shot
    bool IsCloseAudio = false;                   // muted; not saved, each launch starts with sound

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void PlayBgClick();
    void PlayBattleClick() override;
    void PlaysylvarkClick();
    void PlaylAttackClick();
    void PlaylButtonClick();
    void PlaylBartizanClick();
    void PlaylTurretClick();
    // Stops all seven sources.
    void CloseNight();
};

} // namespace Sylvark
