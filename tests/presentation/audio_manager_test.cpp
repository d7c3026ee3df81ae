/*
 * Runs the real AudioManager, SetSound panel and GameManger in a small scene and checks which
 * sources are sounding. The preferences store is opened once per test and outlives the worlds,
 * while launch() builds a fresh world that reads it. From there a test sends play requests to the
 * manager or toggles the panel, steps the world where the effect needs a frame, and looks at the
 * sources. Mute state is shared: the panel flips it, the manager obeys it, and GameManger's IsCopy
 * picks the music that returns.
 */
#include "game/core/GameDataManager.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SetSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Sylvark;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db")); }
    // The world goes before the store closes, so its objects are destroyed while the store is
    // still open. Resetting is harmless when a test has already emptied the optional.
    void TearDown() override {
        world.reset();
        eng::Prefs::instance().close();
    }
    // The manager with seven three-second sources and the settings panel.
    void launch() {
        // A test may launch several times. Resetting the world leaves gm, audio and setSound
        // dangling until this method fills them again.
        world.emplace();
        eng::Scene& s = world->scene();
        eng::AudioSystem::ensure(s);
        eng::GameObject* managers = s.createObject("GameManger");
        managers->setActive(false);
        gm = managers->addComponent<GameManger>();
        // Code that reaches GameManger through _instance gets this object, the one on which the
        // mute test sets IsCopy.
        GameManger::_instance = gm;
        eng::GameObject* g = s.createObject("AudioManager");
        audio = g->addComponent<AudioManager>();
        auto source = [&](const char* name, bool music) {
            auto* a = s.createObject(name, &g->transform())->addComponent<eng::AudioSource>();
            eng::PcmData pcm;
            pcm.sampleRate = 8000;
            pcm.channels = 1;
            // 24000 silent samples at 8000 per second. An effect does not loop, so its clip has to
            // outlast the checks that follow its start.
            pcm.samples.assign(8000 * 3, 0);
            a->clip = eng::AudioClip::fromPcm(name, pcm);
            a->loop = music;
            return eng::Handle<eng::AudioSource>(a);
        };
        audio->BgAudio = source("bg", true);
        audio->BattleAudio = source("battle", true);
        audio->sylvarkAudio = source("chop", false);
        audio->AttackAudio = source("hit", false);
        audio->ButtonAudio = source("button", false);
        audio->BartizanAudio = source("arrow", false);
        audio->TurretAudio = source("cannon", false);
        eng::GameObject* panel = s.createObject("Settings");
        eng::GameObject* button = s.createObject("SoundButton", &panel->transform());
        setSound = panel->addComponent<SetSound>();
        setSound->but = button->addComponent<eng::ui::Image>();
        setSound->OpenImg = eng::Sprite::fromImage(eng::Image(2, 2));
        setSound->CloseImg = eng::Sprite::fromImage(eng::Image(2, 2));
        setSound->Bg = panel;
        // The sources and sprites are assigned before this first step; once it has run, the tests
        // expect the home music to have started already.
        world->step();
    }
    int playing() const {
        // Each isPlaying() adds 0 or 1, so 0 means complete silence and 1 means a single source
        // with nothing layered over it.
        int n = 0;
        for (auto* s : {&audio->BgAudio, &audio->BattleAudio, &audio->sylvarkAudio, &audio->AttackAudio,
                        &audio->ButtonAudio, &audio->BartizanAudio, &audio->TurretAudio})
            n += (*s)->isPlaying();
        return n;
    }

    eng::test::TempDir dir;
    std::optional<eng::test::TestWorld> world;
    GameManger* gm = nullptr;
    AudioManager* audio = nullptr;
    SetSound* setSound = nullptr;
};

TEST_F(AudioTest, HomeMusicStartsUnlessTheSavedSoundIsTwo) {
    launch();
    EXPECT_TRUE(audio->BgAudio->isPlaying());
    EXPECT_EQ(AudioManager::_instance.get(), audio);
    world.reset();

    // Written between two worlds: the store keeps the value, and the second launch starts up with
    // it.
    GameDataManager::SetInt(PlayeData::Sound, 2);
    launch();
    EXPECT_EQ(playing(), 0);
    audio->PlayBattleClick();  // the first portal entry starts music normally
    EXPECT_TRUE(audio->BattleAudio->isPlaying());
}

TEST_F(AudioTest, TheTwoTracksReplaceEachOther) {
    launch();
    audio->PlayBattleClick();
    EXPECT_TRUE(audio->BattleAudio->isPlaying());
    EXPECT_FALSE(audio->BgAudio->isPlaying());
    audio->PlayBgClick();
    EXPECT_TRUE(audio->BgAudio->isPlaying());
    EXPECT_FALSE(audio->BattleAudio->isPlaying());
}

TEST_F(AudioTest, MuteSilencesEverythingAndUnmuteRestartsTheMusicOfThePlace) {
    struct Case {
        bool inLevel;
        bool battle;  // the track that comes back
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inLevel ? "in a level" : "at home");
        launch();
        // Both cases mute the battle track. The home case still expects BgAudio back, which shows
        // that the choice follows IsCopy at the time of unmuting and not the track that was cut
        // off.
        audio->PlayBattleClick();
        // This moves the track well past 0.05, so the time check below can tell a restart from a
        // resume.
        world->run(1.0);
        // CloseSound is a toggle: this call mutes and the next one unmutes.
        setSound->CloseSound();
        EXPECT_TRUE(audio->IsCloseAudio);
        EXPECT_EQ(setSound->but->sprite, setSound->CloseImg);
        world->step();
        EXPECT_EQ(playing(), 0) << "all sources stop on the next frame";
        audio->PlaylBartizanClick();
        audio->PlaylTurretClick();
        audio->PlayBgClick();
        world->step();
        EXPECT_EQ(playing(), 0) << "no request plays while muted";

        gm->IsCopy = c.inLevel;
        setSound->CloseSound();
        EXPECT_FALSE(audio->IsCloseAudio);
        EXPECT_EQ(setSound->but->sprite, setSound->OpenImg);
        const eng::Handle<eng::AudioSource>& track = c.battle ? audio->BattleAudio : audio->BgAudio;
        EXPECT_TRUE(track->isPlaying());
        EXPECT_LT(track->time(), 0.05) << "from the beginning";
        EXPECT_EQ(playing(), 1);
        // The effect plays on top of the music, so the count of one has to be checked before this
        // request.
        audio->PlaylTurretClick();
        EXPECT_TRUE(audio->TurretAudio->isPlaying());
        world.reset();
    }
}

TEST_F(AudioTest, ThePanelOpensAndCloses) {
    launch();
    // Bg is the panel that carries SetSound itself, so OnOpen below is called on a component whose
    // own object is inactive.
    setSound->OnClose();
    EXPECT_FALSE(setSound->Bg->activeSelf());
    setSound->OnOpen();
    EXPECT_TRUE(setSound->Bg->activeSelf());
}

} // namespace
