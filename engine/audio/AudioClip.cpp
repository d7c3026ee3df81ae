/*
 * Keeps a sound's PCM samples in memory and makes the mixer's copy from them only when a chunk is
 * asked for while a device is open. Audio is told of the copy while it exists. Releasing it clears
 * the pointer but keeps the samples, so a later request can build it again.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <map>

namespace eng {

AudioClip::AudioClip(std::string name, PcmData pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)), length_(static_cast<float>(pcm_.seconds())) {}

AudioClip::~AudioClip() {
    releaseChunk();
    Audio::forgetClip(*this);  // a silent voice may still name it
}

void AudioClip::releaseChunk() {
    if (!chunk_) return;
    // Freeing a chunk halts the channels still playing it.
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    Audio::forgetClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, PcmData pcm) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) {
        Log::error("audio clip {}: bad sample format", name);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view contentPath) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    // The key is the path as given, so two spellings of one file load separately. Failed loads are
    // not stored and are tried again.
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    std::filesystem::path rel(contentPath);
    // Normalising exposes hidden climbs: "a/../../x.wav" becomes "../x.wav" and is refused, while
    // "a/../x.wav" becomes "x.wav" and passes.
    std::string norm = rel.lexically_normal().generic_string();
    if (rel.is_absolute() || norm == ".." || norm.starts_with("../")) {
        Log::error("sound {} is outside the content folder", contentPath);
        return nullptr;
    }
    PcmData pcm;
    std::string error;
    if (!readWav(Paths::contentDir() / rel, pcm, error)) {
        Log::error("cannot load sound: {}", error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::string(contentPath), std::move(pcm));
    cache.emplace(std::string(contentPath), clip);
    return clip;
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || chunkFailed_ || !Audio::hasDevice()) return chunk_;
    std::vector<uint8_t> wav = encodeWav(pcm_);
    // The stream reads straight from wav, which must therefore outlive the load; the 1 makes the
    // mixer close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        chunkFailed_ = true;
        Log::error("sound {} cannot be played: {}", name_, Mix_GetError());
    } else {
        Audio::rememberClip(*this);
    }
    return chunk_;
}

} // namespace eng
