#pragma once
// A source of sound on a scene object: a clip, play/stop, loop, volume and mute. It stops when
// it is disabled, its object is deactivated or destroyed.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <vector>

namespace eng {

class AudioSource : public Component {
public:
    ~AudioSource() override;
    AudioClipPtr clip;
    AudioKind kind = AudioKind::Effect;
    bool loop = false;
    float volume = 1.0f;     // 0..1
    bool mute = false;       // keeps playing, unheard
    bool playOnAwake = false;

    // Starts the clip from its beginning (again, if it was playing).
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds played of the current clip (silent backend; 0 when not playing).
    double time() const;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    // Pushes volume and mute changes to the playing voice (the AudioSystem does this each frame).
    void refresh();

private:
    float effectiveVolume() const;
    unsigned voice_ = 0;
};

// Advances the silent backend and keeps voices in step with their sources, at the end of each
// frame.
class AudioSystem : public SceneSystem {
public:
    AudioSystem() {
        order = 50;
        sources_.reserve(64);  // a fight's sounds at once, before the fight
    }
    // Install with the scene: the first sound often plays inside another system's hook.
    static AudioSystem& ensure(Scene& scene) { return scene.ensureSystem<AudioSystem>(); }
    void onFrameEnd(Scene& scene) override;
    void add(AudioSource& s);

private:
    std::vector<Handle<Component>> sources_;
};

} // namespace eng
