#pragma once
// A sound: 16-bit PCM samples with their rate and channel count, loaded from a WAV file under
// the content folder or made from samples in memory.
#include "engine/audio/Wav.h"

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, PcmData pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A WAV file under the content folder ("sounds/chop.wav"), cached by path. Null (with a
    // log line) when it is missing, unreadable or outside the content folder.
    static std::shared_ptr<AudioClip> load(std::string_view contentPath);
    static std::shared_ptr<AudioClip> fromPcm(std::string name, PcmData pcm);

    const std::string& name() const { return name_; }
    float length() const { return length_; }   // seconds
    const PcmData& pcm() const { return pcm_; }

    // The device copy, made on first play by the mixer backend.
    Mix_Chunk* chunk();
    // Frees the device copy (the device is closing).
    void releaseChunk();

private:
    std::string name_;
    PcmData pcm_;
    float length_;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace eng
