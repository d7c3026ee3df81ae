/*
 * Plays the music and effects through handles that may be empty, in which case the request does
 * nothing. Each request checks IsCloseAudio first, and starting one music track stops the other.
 * Setting the flag is enough to mute, since update then stops all sources every frame.
 */
#include "game/presentation/AudioManager.h"

#include "game/core/GameDataManager.h"
#include "game/core/PlayeData.h"

#include "engine/audio/AudioSource.h"

namespace Sylvark {

eng::Handle<AudioManager> AudioManager::_instance;

namespace {
void play(const eng::Handle<eng::AudioSource>& s) {
    if (eng::AudioSource* a = s.get()) a->play();
}
void stop(const eng::Handle<eng::AudioSource>& s) {
    if (eng::AudioSource* a = s.get()) a->stop();
}
} // namespace

void AudioManager::awake() {
    if (!_instance || _instance->destroyed()) _instance = this;
    // Registered apart from _instance, as each handle is filled only if it is empty or its object
    // is destroyed; onDestroy therefore checks them separately too.
    if (!MusicLink::current || MusicLink::current->destroyed()) MusicLink::current = this;
}

void AudioManager::start() {
    // A saved 2 keeps the music off until something asks for it.
    if (GameDataManager::GetInt(PlayeData::Sound) != 2) PlayBgClick();
}

void AudioManager::update() {
    if (IsCloseAudio) CloseNight();
}

void AudioManager::onDestroy() {
    if (_instance.get() == this) _instance.reset();
    if (MusicLink::current.get() == this) MusicLink::current.reset();
}

void AudioManager::PlayBgClick() {
    // A track requested while muted is dropped, not remembered: clearing the flag brings no music
    // back until one of the two tracks is requested again.
    if (IsCloseAudio) return;
    stop(BattleAudio);
    play(BgAudio);
}

void AudioManager::PlayBattleClick() {
    if (IsCloseAudio) return;
    stop(BgAudio);
    play(BattleAudio);
}

void AudioManager::PlaysylvarkClick() {
    if (!IsCloseAudio) play(sylvarkAudio);
}
void AudioManager::PlaylAttackClick() {
    if (!IsCloseAudio) play(AttackAudio);
}
void AudioManager::PlaylButtonClick() {
    if (!IsCloseAudio) play(ButtonAudio);
}
void AudioManager::PlaylBartizanClick() {
    if (!IsCloseAudio) play(BartizanAudio);
}
void AudioManager::PlaylTurretClick() {
    if (!IsCloseAudio) play(TurretAudio);
}

void AudioManager::CloseNight() {
    for (auto* s : {&BgAudio, &BattleAudio, &sylvarkAudio, &AttackAudio, &ButtonAudio, &BartizanAudio, &TurretAudio})
        stop(*s);
}

} // namespace Sylvark
