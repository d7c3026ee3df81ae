/*
 * Checks playback without a sound device, then the WAV reader and the loading of clips. On the
 * silent backend a voice only keeps time while the world is stepped, so the tests weigh the frames
 * run against the clip's length. Their clips are built in memory by tone, and playback needs no
 * sound file.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

AudioClipPtr tone(float seconds, int rate = 8000) {
    PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    // Length is samples divided by rate: 0.5 s at 8000 makes 4000 samples.
    pcm.samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 1000);
    return AudioClip::fromPcm("tone", std::move(pcm));
}

TEST(AudioSilent, PlaysForTheClipLengthInGameLoopTime) {
    // An open device would replace the silent backend, whose timing is measured here.
    ASSERT_FALSE(Audio::hasDevice());
    EXPECT_STREQ(Audio::backendName(), "silent");
    TestWorld w(1.0f / 60.0f);
    auto* s = w.create("chop")->addComponent<AudioSource>();
    s->clip = tone(0.5f);
    ASSERT_TRUE(s->clip);
    EXPECT_FLOAT_EQ(s->clip->length(), 0.5f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // 29 frames are 0.483 s, just short of the clip's 0.5; the thirtieth reaches it.
    w.step(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29.0 / 60.0, 1e-6);
    w.step(1);
    EXPECT_FALSE(s->isPlaying()) << "ends with its clip";

    // Playing again restarts from the beginning.
    s->play();
    w.step(20);
    // Without a restart the 40 frames would make 0.667 s and the sound would be over.
    s->play();
    w.step(20);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 20.0 / 60.0, 1e-6);

    // Sound goes on while the game is frozen, as it does when heard.
    Time::setTimeScale(0.0f);
    // 20 frames before and 20 now exceed the 30 the clip lasts, although game time stands still.
    w.step(20);
    Time::setTimeScale(1.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSilent, LoopsStopsAndEndsWithItsObject) {
    TestWorld w;
    GameObject* g = w.create("music");
    auto* music = g->addComponent<AudioSource>();
    music->clip = tone(0.25f);
    music->loop = true;
    music->kind = AudioKind::Music;
    music->play();
    // Eight times the clip's length, so only looping can keep it playing.
    w.run(2.0);
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_FALSE(music->isPlaying());

    music->play();
    music->setEnabled(false);
    EXPECT_FALSE(music->isPlaying()) << "disabling stops";
    music->setEnabled(true);
    music->play();
    g->setActive(false);
    EXPECT_FALSE(music->isPlaying()) << "deactivating stops";
    music->play();
    EXPECT_FALSE(music->isPlaying()) << "an inactive source cannot play";
    g->setActive(true);

    music->play();
    // Measured just before the destruction, so the check does not depend on how many other voices
    // exist.
    const int voices = Audio::voiceCount();
    w.scene().destroy(g);
    w.step();
    EXPECT_EQ(Audio::voiceCount(), voices - 1) << "a destroyed source leaves no voice behind";

    auto* none = w.create("empty")->addComponent<AudioSource>();
    none->play();
    EXPECT_FALSE(none->isPlaying());
    // Muted sources keep time, so unmuting mid-clip is seamless.
    auto* muted = w.create("muted")->addComponent<AudioSource>();
    muted->clip = tone(1.0f);
    muted->mute = true;
    muted->play();
    w.run(0.5);
    EXPECT_TRUE(muted->isPlaying());
}

TEST(AudioSilent, PlayOnAwakeStartsWithTheObject) {
    TestWorld w;
    AudioSource* s = nullptr;
    {
        Scene::BuildScope scope(w.scene());  // as a prefab builder sets fields before wake-up
        s = w.create("bg")->addComponent<AudioSource>();
        s->clip = tone(1.0f);
        s->playOnAwake = true;
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(s->isPlaying());
}

TEST(Wav, ReadsWhatItWritesAndRefusesBrokenFiles) {
    PcmData pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 2;
    // Includes both ends of the 16-bit range; six samples in two channels make 3 frames.
    pcm.samples = {0, -1, 32767, -32768, 123, -456};
    PcmData back;
    std::string err;
    ASSERT_TRUE(parseWav(encodeWav(pcm), back, err)) << err;
    EXPECT_EQ(back.samples, pcm.samples);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.frames(), 3u);

    std::vector<uint8_t> good = encodeWav(pcm);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // Cuts off the last frame, two samples of 2 bytes, while the header still declares the full
    // data size.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 4);
    std::vector<uint8_t> float32 = good;
    float32[20] = 3;  // format tag: IEEE float
    std::vector<uint8_t> sixChannels = good;
    // This is the low byte of the header's channel count.
    sixChannels[22] = 6;
    // The last case keeps 36 bytes, the 12-byte RIFF header and the 24-byte format chunk, and so
    // ends before the data chunk.
    const Case cases[] = {
        {{}, "not a WAV"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV"},
        {truncated, "past the end"},
        {float32, "unsupported"},
        {sixChannels, "unsupported"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data"},
    };
    for (const Case& c : cases) {
        PcmData out;
        std::string e;
        EXPECT_FALSE(parseWav(c.bytes, out, e));
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
}

TEST(AudioClipLoad, StaysInsideTheContentFolder) {
    TestWorld w;
    // The path is refused for climbing out of the folder, and the log has to give that reason.
    EXPECT_FALSE(AudioClip::load("../CMakeLists.txt"));
    EXPECT_TRUE(Log::contains("outside the content folder"));
    EXPECT_FALSE(AudioClip::load("/etc/passwd"));
    EXPECT_FALSE(AudioClip::load("sounds/no_such.wav"));
    EXPECT_TRUE(Log::contains("cannot load sound"));
}

} // namespace
} // namespace eng::test
