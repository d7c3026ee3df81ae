#include "engine/audio/Audio.h"

#include "engine/audio/AudioBackendLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

constexpr int kChannels = 32;

struct SilentVoice {
    double length = 0.0;
    double position = 0.0;
    bool loop = false;
};

struct State {
    bool device = false;
    float kindVolume[2] = {1.0f, 1.0f};
    unsigned nextVoice = 1;
    std::unordered_map<unsigned, SilentVoice> silent;
    // Mixer: which voice owns each channel, and the chunk it started there.
    struct Channel {
        unsigned voice = 0;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Channel> channels;
    std::unordered_map<unsigned, int> voiceChannel;
    bool warnedBusy = false;
    std::vector<AudioClip*> clips;  // with a device copy
};

// Never destroyed: clips cached in statics may ask for it while the program exits.
State& st() {
    static State* s = new State;
    return *s;
}

int toMixVolume(float v) { return std::clamp(static_cast<int>(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

int channelOf(unsigned voice) {
    auto& s = st();
    auto it = s.voiceChannel.find(voice);
    if (it == s.voiceChannel.end()) return -1;
    int ch = it->second;
    if (ch < 0 || ch >= static_cast<int>(s.channels.size()) || s.channels[static_cast<size_t>(ch)].voice != voice) return -1;
    return ch;
}

} // namespace

bool Audio::openDevice() {
    auto& s = st();
    if (s.device) return true;
    routeAudioBackendMessagesToLog();
    // No sound device is an ordinary machine (a server, a container): the log says so, the
    // terminal stays quiet.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info("no audio device ({}); sound is off", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::info("cannot open the audio device ({}); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.channels.assign(kChannels, {});
    s.device = true;
    Log::info("audio device open");
    return true;
}

void Audio::rememberClip(AudioClip& clip) { st().clips.push_back(&clip); }
void Audio::forgetClip(AudioClip& clip) { std::erase(st().clips, &clip); }

void Audio::close() {
    auto& s = st();
    if (s.device) {
        Mix_HaltChannel(-1);
        auto clips = s.clips;
        for (AudioClip* c : clips) c->releaseChunk();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = false;
    }
    s.channels.clear();
    s.voiceChannel.clear();
    s.silent.clear();
}

bool Audio::hasDevice() { return st().device; }
const char* Audio::backendName() { return st().device ? "SDL2_mixer" : "silent"; }

void Audio::setVolume(AudioKind kind, float volume) { st().kindVolume[static_cast<int>(kind)] = std::clamp(volume, 0.0f, 1.0f); }
float Audio::volume(AudioKind kind) { return st().kindVolume[static_cast<int>(kind)]; }

unsigned Audio::play(AudioClip& clip, bool loop, float volume) {
    auto& s = st();
    unsigned voice = s.nextVoice++;
    if (s.nextVoice == 0) s.nextVoice = 1;
    if (!s.device) {
        s.silent[voice] = SilentVoice{clip.length(), 0.0, loop};
        return voice;
    }
    Mix_Chunk* chunk = clip.chunk();
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(s.channels.size())) {
        if (!s.warnedBusy) {
            s.warnedBusy = true;
            Log::warn("all {} sound channels are busy; a sound was dropped", kChannels);
        }
        return 0;
    }
    Mix_Volume(ch, toMixVolume(volume));
    auto& slot = s.channels[static_cast<size_t>(ch)];
    if (slot.voice) s.voiceChannel.erase(slot.voice);
    slot = {voice, chunk};
    s.voiceChannel[voice] = ch;
    return voice;
}

void Audio::stop(unsigned voice) {
    if (!voice) return;
    auto& s = st();
    if (!s.device) {
        s.silent.erase(voice);
        return;
    }
    int ch = channelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        s.channels[static_cast<size_t>(ch)] = {};
    }
    s.voiceChannel.erase(voice);
}

bool Audio::playing(unsigned voice) {
    if (!voice) return false;
    auto& s = st();
    if (!s.device) return s.silent.count(voice) > 0;
    int ch = channelOf(voice);
    if (ch < 0) return false;
    return Mix_Playing(ch) && Mix_GetChunk(ch) == s.channels[static_cast<size_t>(ch)].chunk;
}

void Audio::setVoiceVolume(unsigned voice, float volume) {
    if (!voice || !st().device) return;
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, toMixVolume(volume));
}

double Audio::position(unsigned voice) {
    auto& s = st();
    auto it = s.silent.find(voice);
    return it == s.silent.end() ? 0.0 : it->second.position;
}

void Audio::advance(float seconds) {
    auto& s = st();
    if (s.device) {
        // Forget channels that finished on their own.
        for (auto& c : s.channels)
            if (c.voice && !Mix_Playing(static_cast<int>(&c - s.channels.data()))) {
                s.voiceChannel.erase(c.voice);
                c = {};
            }
        return;
    }
    for (auto it = s.silent.begin(); it != s.silent.end();) {
        SilentVoice& v = it->second;
        v.position += std::max(0.0f, seconds);
        if (v.position + 1e-9 >= v.length) {
            if (v.loop && v.length > 0.0) {
                v.position = std::fmod(v.position, v.length);
            } else {
                it = s.silent.erase(it);
                continue;
            }
        }
        ++it;
    }
}

int Audio::voiceCount() {
    auto& s = st();
    if (!s.device) return static_cast<int>(s.silent.size());
    return static_cast<int>(s.voiceChannel.size());
}

} // namespace eng
