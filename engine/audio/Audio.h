#pragma once
// The audio output. With a device (SDL2_mixer) sources are heard; without one (headless runs,
// no sound card) a silent backend keeps the same state: a source plays for its clip's length
// in unscaled game-loop time, so is-playing changes exactly as it would when heard. Like real
// sound, playback goes on while the time scale is 0.
#include <string>

namespace eng {

class AudioClip;

enum class AudioKind { Effect, Music };

class Audio {
public:
    // Opens the audio device. False (with a log line) when there is none; the silent backend
    // stays in use then.
    static bool openDevice();
    // The same without waiting: the silent backend plays until the device is ready, and the
    // frames that follow take it over (sounds started before then stay silent).
    static void openDeviceInBackground();
    static void close();
    // Stops every voice and puts both volumes back to full, keeping the device: what one run
    // leaves behind for the next (the Runtime calls it when a run ends).
    static void endRun();
    static bool hasDevice();
    static const char* backendName();

    // Volume of each kind, 0..1, times every source's own volume.
    static void setVolume(AudioKind kind, float volume);
    static float volume(AudioKind kind);

    // --- voices (used by AudioSource) ----------------------------------------------------
    // Starts a voice; 0 when nothing could be played.
    static unsigned play(AudioClip& clip, bool loop, float volume);
    static void stop(unsigned voice);
    static bool playing(unsigned voice);
    static void setVoiceVolume(unsigned voice, float volume);
    // Seconds the voice has played (silent backend), for tests and diagnostics.
    static double position(unsigned voice);
    // Advances silent voices by game-loop time (the AudioSystem calls this once per frame).
    static void advance(float unscaledSeconds);
    static int voiceCount();

    // Clips holding a device copy, freed when the device closes (used by AudioClip).
    static void rememberClip(AudioClip& clip);
    static void forgetClip(AudioClip& clip);
};

} // namespace eng
