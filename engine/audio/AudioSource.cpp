/*
 * Ties a scene object's sound to a voice number, where 0 means no voice. Playing a clip registers
 * the source with the scene's AudioSystem, which at frame end advances silent playback, refreshes
 * volumes and drops sources that have finished.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace eng {

float AudioSource::effectiveVolume() const {
    // A volume of 1.5 counts as 1, so with a kind volume of 0.5 the result is 0.5.
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * Audio::volume(kind);
}

// A scene torn down without destroy steps still leaves no voice behind.
AudioSource::~AudioSource() { Audio::stop(voice_); }

void AudioSource::awake() {
    AudioSystem::ensure(scene());
    if (playOnAwake) play();
}

void AudioSource::play() {
    if (destroyed() || !gameObject().activeInHierarchy() || !clip) return;
    // Without this, a restart would overwrite the number of a voice still sounding, and nothing
    // here could stop it.
    Audio::stop(voice_);
    voice_ = Audio::play(*clip, loop, effectiveVolume());
    if (voice_) scene().ensureSystem<AudioSystem>().add(*this);
}

void AudioSource::stop() {
    Audio::stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return Audio::playing(voice_); }

double AudioSource::time() const { return isPlaying() ? Audio::position(voice_) : 0.0; }

void AudioSource::refresh() {
    if (voice_ && Audio::playing(voice_)) Audio::setVoiceVolume(voice_, effectiveVolume());
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioSystem::add(AudioSource& s) {
    for (auto& h : sources_)
        if (h.get() == &s) return;
    sources_.emplace_back(&s);
}

void AudioSystem::onFrameEnd(Scene& scene) {
    // Time moves first, so the check below sees this frame's playback state.
    Audio::advance(scene.time().unscaledDeltaTime);
    std::erase_if(sources_, [](const Handle<Component>& h) {
        auto* s = static_cast<AudioSource*>(h.get());
        if (!s || s->destroyed() || !s->isPlaying()) return true;
        s->refresh();
        return false;
    });
}

} // namespace eng
