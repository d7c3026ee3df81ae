#include "engine/audio/Audio.h"

#include "engine/audio/AudioBackendLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Worker.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace eng {
namespace {

constexpr int kChannels = 32;

struct SilentVoice {
    double length = 0.0;
    double position = 0.0;
    bool loop = false;
    AudioClip* clip = nullptr;  // for a loop, heard once the device is ready
    float volume = 1.0f;
};

// Voices by id in a flat list: a handful play at a time, and a new sound allocates nothing
// once the list has grown.
struct SilentVoices {
    using Entry = std::pair<unsigned, SilentVoice>;
    using Iter = std::vector<Entry>::iterator;
    std::vector<Entry> v;
    Iter begin() { return v.begin(); }
    Iter end() { return v.end(); }
    Iter find(unsigned id) { return std::find_if(v.begin(), v.end(), [id](const Entry& e) { return e.first == id; }); }
    size_t count(unsigned id) { return find(id) != end() ? 1 : 0; }
    Iter erase(Iter it) { return v.erase(it); }
    size_t erase(unsigned id) {
        auto it = find(id);
        if (it == end()) return 0;
        v.erase(it);
        return 1;
    }
    SilentVoice& operator[](unsigned id) {
        if (auto it = find(id); it != end()) return it->second;
        return v.emplace_back(id, SilentVoice{}).second;
    }
    void clear() { v.clear(); }
    size_t size() const { return v.size(); }
};

struct State {
    bool device = false;
    float kindVolume[2] = {1.0f, 1.0f};
    unsigned nextVoice = 1;
    SilentVoices silent;
    State() { silent.v.reserve(64); }  // a fight's sounds at once, before the fight
    // Mixer: which voice owns each channel, and the chunk it started there.
    struct Channel {
        unsigned voice = 0;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Channel> channels;  // a voice is found by looking through them: a sound
                                    // started allocates nothing
    bool warnedBusy = false;
    std::vector<AudioClip*> clips;  // with a device copy
    // A device being opened on its own thread (the open can stall for a tenth of a second
    // when there is no sound card); the main thread takes it over when it is done. In the
    // browser the open is at once (and the page lets sound play after the first click).
    enum : int { kOpening, kOpened, kFailed };
    Worker opener;
    bool opening = false;  // the opener was started and not taken over yet
    std::atomic<int> openState{kOpening};
    std::string openError;
};

// Never destroyed: clips cached in statics may ask for it while the program exits.
State& st() {
    static State* s = new State;
    return *s;
}

int toMixVolume(float v) { return std::clamp(static_cast<int>(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

int channelOf(unsigned voice) {
    auto& s = st();
    if (!voice) return -1;
    for (size_t ch = 0; ch < s.channels.size(); ++ch)
        if (s.channels[ch].voice == voice) return static_cast<int>(ch);
    return -1;
}

} // namespace

namespace {
// SDL's audio and the mixer; the reason is filled when they cannot be opened.
bool openMixer(std::string& reason) {
    routeAudioBackendMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = fmt::format("no audio device ({}); sound is off", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        reason = fmt::format("cannot open the audio device ({}); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void startOnChannel(unsigned voice, Mix_Chunk* chunk, bool loop, float volume);

void useDevice() {
    auto& s = st();
    Mix_AllocateChannels(kChannels);
    s.channels.assign(kChannels, {});
    s.device = true;
    Log::info("audio device open");
    // Loops begun while the device opened (the music) are heard from now on; short sounds
    // play out silently.
    for (auto it = s.silent.begin(); it != s.silent.end();) {
        if (it->second.loop && it->second.clip) {
            if (Mix_Chunk* chunk = it->second.clip->chunk()) startOnChannel(it->first, chunk, true, it->second.volume);
            it = s.silent.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes over a device opened in the background once it is ready (or waits for it).
void adoptOpened(bool wait) {
    auto& s = st();
    if (!s.opening) return;
    if (!wait && s.openState.load(std::memory_order_acquire) == State::kOpening) return;
    s.opener.join();
    s.opening = false;
    // No sound device is an ordinary machine (a server, a container): the log says so, the
    // terminal stays quiet.
    if (s.openState.load(std::memory_order_acquire) == State::kOpened) useDevice();
    else Log::info("{}", s.openError);
}
} // namespace

bool Audio::openDevice() {
    auto& s = st();
    adoptOpened(true);
    if (s.device) return true;
    std::string reason;
    if (!openMixer(reason)) {
        Log::info("{}", reason);
        return false;
    }
    useDevice();
    return true;
}

void Audio::openDeviceInBackground() {
    auto& s = st();
    if (s.device || s.opening) return;
    s.opening = true;
    s.openState.store(State::kOpening, std::memory_order_relaxed);
    s.opener = Worker([&s] {
        const bool ok = openMixer(s.openError);
        s.openState.store(ok ? State::kOpened : State::kFailed, std::memory_order_release);
    });
}

void Audio::rememberClip(AudioClip& clip) { st().clips.push_back(&clip); }
void Audio::forgetClip(AudioClip& clip) {
    std::erase(st().clips, &clip);
    for (auto& [voice, v] : st().silent)
        if (v.clip == &clip) v.clip = nullptr;
}

void Audio::close() {
    auto& s = st();
    adoptOpened(true);
    if (s.device) {
        Mix_HaltChannel(-1);
        auto clips = s.clips;
        for (AudioClip* c : clips) c->releaseChunk();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = false;
    }
    s.channels.clear();
    s.silent.clear();
}

void Audio::endRun() {
    auto& s = st();
    if (s.device) Mix_HaltChannel(-1);
    for (auto& ch : s.channels) ch = {};
    s.silent.clear();
    s.kindVolume[0] = s.kindVolume[1] = 1.0f;
}

bool Audio::hasDevice() { return st().device; }
const char* Audio::backendName() { return st().device ? "SDL2_mixer" : "silent"; }

void Audio::setVolume(AudioKind kind, float volume) { st().kindVolume[static_cast<int>(kind)] = std::clamp(volume, 0.0f, 1.0f); }
float Audio::volume(AudioKind kind) { return st().kindVolume[static_cast<int>(kind)]; }

namespace {
void startOnChannel(unsigned voice, Mix_Chunk* chunk, bool loop, float volume) {
    auto& s = st();
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(s.channels.size())) {
        if (!s.warnedBusy) {
            s.warnedBusy = true;
            Log::warn("all {} sound channels are busy; a sound was dropped", kChannels);
        }
        return;
    }
    Mix_Volume(ch, toMixVolume(volume));
    auto& slot = s.channels[static_cast<size_t>(ch)];
    slot = {voice, chunk};
}
} // namespace

unsigned Audio::play(AudioClip& clip, bool loop, float volume) {
    auto& s = st();
    unsigned voice = s.nextVoice++;
    if (s.nextVoice == 0) s.nextVoice = 1;
    if (!s.device) {
        s.silent[voice] = SilentVoice{clip.length(), 0.0, loop, &clip, volume};
        return voice;
    }
    Mix_Chunk* chunk = clip.chunk();
    if (!chunk) return 0;
    startOnChannel(voice, chunk, loop, volume);
    return channelOf(voice) >= 0 ? voice : 0;
}

void Audio::stop(unsigned voice) {
    if (!voice) return;
    auto& s = st();
    if (s.silent.erase(voice) || !s.device) return;
    int ch = channelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        s.channels[static_cast<size_t>(ch)] = {};
    }
}

bool Audio::playing(unsigned voice) {
    if (!voice) return false;
    auto& s = st();
    if (s.silent.count(voice)) return true;
    if (!s.device) return false;
    int ch = channelOf(voice);
    if (ch < 0) return false;
    return Mix_Playing(ch) && Mix_GetChunk(ch) == s.channels[static_cast<size_t>(ch)].chunk;
}

void Audio::setVoiceVolume(unsigned voice, float volume) {
    if (!voice) return;
    if (auto it = st().silent.find(voice); it != st().silent.end()) it->second.volume = volume;
    if (!st().device) return;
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
    adoptOpened(false);
    if (s.device) {
        // Forget channels that finished on their own.
        for (auto& c : s.channels)
            if (c.voice && !Mix_Playing(static_cast<int>(&c - s.channels.data()))) {
                c = {};
            }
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
    const auto busy = std::count_if(s.channels.begin(), s.channels.end(), [](const State::Channel& c) { return c.voice != 0; });
    return static_cast<int>(s.silent.size()) + static_cast<int>(busy);
}

} // namespace eng
