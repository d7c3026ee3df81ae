// The SDL2_mixer backend on SDL's dummy audio driver: no sound card needed.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace eng::test {
namespace {

TEST(AudioDevice, SourcesPlayAndStopOnTheMixer) {
    // SDL reads this variable when audio is opened, so it has to be set before openDevice; the 1
    // replaces a value already there.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::openDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_STREQ(Audio::backendName(), "SDL2_mixer");
    TestWorld w;
    auto* s = w.create("music")->addComponent<AudioSource>();
    s->clip = AudioClip::load("sounds/home_music.wav");
    ASSERT_TRUE(s->clip);
    s->loop = true;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    s->volume = 0.5f;
    w.step();
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    // Two sources are two voices; stopping one leaves the other.
    auto* a = w.create("a")->addComponent<AudioSource>();
    auto* b = w.create("b")->addComponent<AudioSource>();
    // One clip serves both sources. Playing belongs to the source and not to the clip, so stopping
    // a must not silence b.
    a->clip = b->clip = AudioClip::load("sounds/cannon.wav");
    a->play();
    b->play();
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // Closing ends the voice of b, which was still playing, and falls back to the silent backend,
    // where a source can be played again without reopening.
    Audio::close();
    EXPECT_FALSE(b->isPlaying());
    EXPECT_STREQ(Audio::backendName(), "silent");
    EXPECT_FALSE(a->isPlaying());
    a->play();
    EXPECT_TRUE(a->isPlaying()) << "back on the silent backend";
    SDL_Quit();
}

} // namespace
} // namespace eng::test
