// The committed sounds are what the synthesiser renders, load as clips, and stay small.
#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"
#include "tools/sfx/Sfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace eng::test {
namespace {

// Guards the sound files in the content directory against drift. Synthesiser output is rendered
// afresh and compared sample by sample with the WAV files, which are also loaded through the clip
// loader to check duration and repeat loads. The music renderers are called directly to see that
// their end meets their start.
TEST(Sounds, CommittedFilesMatchTheSynthesiser) {
    uintmax_t total = 0;
    for (const auto& sound : sfx::sounds()) {
        SCOPED_TRACE(sound.file);
        const auto file = Paths::contentDir() / "sounds" / sound.file;
        ASSERT_TRUE(std::filesystem::exists(file)) << "run sylvark-sfx content/sounds";
        total += std::filesystem::file_size(file);
        PcmData committed;
        std::string err;
        ASSERT_TRUE(readWav(file, committed, err)) << err;
        PcmData fresh = sound.render();
        ASSERT_EQ(committed.sampleRate, fresh.sampleRate);
        ASSERT_EQ(committed.channels, fresh.channels);
        // The loop below indexes both buffers by the fresh length, so a size mismatch must stop
        // the test here.
        ASSERT_EQ(committed.samples.size(), fresh.samples.size()) << "re-render with sylvark-sfx content/sounds";
        int worst = 0, peak = 0;
        for (size_t i = 0; i < fresh.samples.size(); ++i) {
            worst = std::max(worst, std::abs(committed.samples[i] - fresh.samples[i]));
            peak = std::max(peak, std::abs(static_cast<int>(fresh.samples[i])));
        }
        // A difference of 2 per sample is tolerated: 1002 against 1000 passes, 1003 does not.
        EXPECT_LE(worst, 2) << "out of date: re-render with sylvark-sfx content/sounds";
        EXPECT_GT(peak, 16000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
    }
    // The limit is on the sum of all files, 512000 bytes, not on a single sound.
    EXPECT_LT(total, 500u * 1024u);
}

TEST(Sounds, LoadAsClipsOfTheirLength) {
    struct Case {
        const char* path;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"sounds/home_music.wav", 3.0f, 8.0f}, {"sounds/battle_music.wav", 3.0f, 8.0f}, {"sounds/chop.wav", 0.05f, 0.5f},
        {"sounds/hit.wav", 0.05f, 0.5f},       {"sounds/button.wav", 0.03f, 0.3f},     {"sounds/arrow.wav", 0.1f, 0.6f},
        {"sounds/cannon.wav", 0.2f, 1.2f},     {"sounds/coin.wav", 0.1f, 0.4f},        {"sounds/bone.wav", 0.2f, 0.8f},
        {"sounds/blast.wav", 0.4f, 1.5f},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_GE(clip->length(), c.minSeconds) << c.path;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.path;
        EXPECT_EQ(AudioClip::load(c.path), clip) << "cached";
    }
}

TEST(Sounds, MusicLoopsJoinWithoutAClick) {
    for (auto* render : {sfx::homeMusic, sfx::battleMusic}) {
        PcmData pcm = render();
        int last = pcm.samples.back(), first = pcm.samples.front();
        // The step across the loop point is no bigger than steps inside the music.
        int typical = 0;
        // Despite its name this is the largest step between neighbours. If it is 900, a loop from
        // -400 to 500 passes and one from -400 to 501 fails.
        for (size_t i = 1; i < pcm.samples.size(); ++i) typical = std::max(typical, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
        EXPECT_LE(std::abs(first - last), typical);
    }
}

} // namespace
} // namespace eng::test
