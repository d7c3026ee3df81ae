/*
 * Hits Health components with RefreshHp, steps the scene and checks what the damage sets off:
 * bars, knock-back, drops, music, the hero's death and the fall of structures. RefreshHp lowers Hp
 * at once, while the bar, the drops and the removal are read after a step, so the tests alternate
 * hits and frames. Results travel through shared state: the enemy and target lists on gm, UiMain,
 * PlayeData and the global time scale. A monster has to be in mEnemyList before its death, since
 * the list decides when the last one is gone.
 */
#include "HeroFixture.h"

#include "game/flow/UiMain.h"
#include "game/presentation/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"

#include <vector>

using namespace herotest;

namespace {

class HealthTest : public HeroTest {
protected:
    // The base set-up comes first because scene() is used right after it. Both drops are
    // registered as bare objects whose names match what named() searches for, so a drop can be
    // counted without its real model.
    void SetUp() override {
        HeroTest::SetUp();
        eng::AudioSystem::ensure(scene());
        eng::Resources::registry().registerPrefab("Sylvark/Prop/coin", [](eng::Scene& s) { return s.createObject("coin"); });
        eng::Resources::registry().registerPrefab("Sylvark/Prop/Life", [](eng::Scene& s) { return s.createObject("Life"); });
        level = scene().createObject("Level");
        level->transform().setPosition(Vec3(0, 0, -190));
    }
    // A monster facing +z on a kinematic body under the level object, listed as live.
    Health* monster(Vec3 at, float hp = 100.0f, float enemyType = 0.0f) {
        eng::Scene::BuildScope build(scene());
        GameObject* m = scene().createObject("kulou", &level->transform());
        m->setTag("Enemy");
        // Set after parenting and in world space, so the level's offset of -190 on z does not
        // shift the monster: passing z 5 puts it at world z 5.
        m->transform().setPosition(at);
        auto* body = m->addComponent<eng::Rigidbody>();
        body->setKinematic(true);
        m->addComponent<eng::CapsuleCollider>(0.4f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
        auto* h = m->addComponent<Health>();
        // The type selects how the object dies. Here 2 is a monster, 3 a tower and 5 a wall, and
        // the hero prefab carries 1.
        h->type = 2;
        h->Hp = hp;
        h->EnemyType = enemyType;
        gm->mEnemyList.push_back(m);
        return h;
    }
    AudioManager* audio() {
        GameObject* g = scene().createObject("AudioManager");
        auto* a = g->addComponent<AudioManager>();
        auto source = [&](const char* name) {
            auto* s = scene().createObject(name, &g->transform())->addComponent<eng::AudioSource>();
            eng::PcmData pcm;
            pcm.sampleRate = 8000;
            pcm.channels = 1;
            // 24000 silent samples outlast the longest wait after a Play call, 1 s, so isPlaying()
            // turns false because something stopped the source and not because the clip ran out.
            pcm.samples.assign(8000 * 3, 0);  // three seconds
            s->clip = eng::AudioClip::fromPcm(name, pcm);
            return eng::Handle<eng::AudioSource>(s);
        };
        a->BgAudio = source("bg");
        a->BattleAudio = source("battle");
        a->sylvarkAudio = source("chop");
        a->AttackAudio = source("hit");
        a->ButtonAudio = source("button");
        a->BartizanAudio = source("arrow");
        a->TurretAudio = source("cannon");
        return a;
    }
    // Objects marked destroyed can still be in the scene's list, so they are skipped. The scene
    // keeps ownership: use the pointers before a later step removes their objects.
    std::vector<GameObject*> named(const std::string& name) {
        std::vector<GameObject*> out;
        for (auto& g : scene().objects())
            if (g->name() == name && !g->destroyed()) out.push_back(g.get());
        return out;
    }
    // The knock-back and lingering times below are worked out for this frame length; changing it
    // changes their expected numbers.
    float frameSeconds() const override { return 0.03f; }
    GameObject* level = nullptr;
};

TEST_F(HealthTest, DamageStopsAtZeroAndEmptiesTheBar) {
    Health* h = monster(Vec3(0, 0, 5), 10.0f);
    GameObject* bar = scene().createObject("bar");
    auto* img = bar->addComponent<eng::ui::Image>();
    h->healthBar = bar;
    step();
    h->RefreshHp(25.0f, 0);
    // 10 - 25 would be -15; Hp is held at 0 inside RefreshHp, before a frame has run.
    EXPECT_EQ(h->Hp, 0.0f);
    step();
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(HealthTest, ABarWithoutAnImageShrinksAlongXOnly) {
    Health* h = monster(Vec3(0, 0, 5), 80.0f);
    GameObject* bar = scene().createObject("bar3d");
    h->healthBar = bar;
    // The first frame records the starting Hp in total_power, the divisor for the bar, so it has
    // to pass before the first hit.
    step();
    EXPECT_FLOAT_EQ(h->total_power, 80.0f);
    h->RefreshHp(60.0f, 0);
    step();
    // 80 - 60 leaves 20, and 20 / 80 = 0.25 on x, while y and z hold a fixed 1.0098.
    EXPECT_TRUE(near(bar->transform().localScale(), Vec3(0.25f, 1.0098f, 1.0098f), 1e-5f));
    h->RefreshHp(60.0f, 0);
    step();
    // The second 60 exceeds the 20 left, so x ends at 0 rather than at a negative, mirrored scale.
    EXPECT_TRUE(near(bar->transform().localScale(), Vec3(0.0f, 1.0098f, 1.0098f), 1e-5f));

    // A bar swapped mid-fight shows health its own way from the next frame.
    h->Hp = 40.0f;
    GameObject* flat = scene().createObject("bar2d");
    auto* img = flat->addComponent<eng::ui::Image>();
    h->healthBar = flat;
    step();
    // 40 of the recorded 80 is 0.5. It goes to the image's fill, so the new bar keeps its scale of
    // 1.
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
    EXPECT_TRUE(near(flat->transform().localScale(), Vec3(1.0f), 1e-6f));
}

TEST_F(HealthTest, KnockBackIsThreeHundredthsAtOnceThenAFifthPerFrameForATenth) {
    Health* h = monster(Vec3(0, 0, 5));
    step();
    // The second argument picks the kind of hit: 1 pushes the monster back, 0 just takes hit
    // points. It faces +z, so the push lowers z, and the first 0.03 is applied before a frame
    // runs.
    h->RefreshHp(25.0f, 1);
    EXPECT_NEAR(h->transform().position().z, 5.0f - 0.03f, 1e-4f);
    EXPECT_TRUE(h->IsRepel);
    // Frames of 0.03 s: 0.07, 0.04 and 0.01 s left each push 0.2; the fourth ends it.
    step(4);
    // 5 - 0.03 - 0.6 = 4.37. The timer of 0.1 s is reduced before it is tested, so the fourth
    // frame finds it below zero and adds no push.
    EXPECT_NEAR(h->transform().position().z, 5.0f - 0.03f - 3 * 0.2f, 1e-4f);
    EXPECT_FALSE(h->IsRepel);
    EXPECT_FLOAT_EQ(h->Hp, 75.0f);

    // An ordinary hit and the hero are never pushed.
    const Vec3 at = h->transform().position();
    h->RefreshHp(5.0f, 0);
    step(3);
    EXPECT_TRUE(near(h->transform().position(), at));
}

TEST_F(HealthTest, AMonsterDropsTwoCoinsOnceAndCountsOnce) {
    {
        eng::Scene::BuildScope build(scene());
        scene().createObject("HUD")->addComponent<UiMain>();
    }
    Health* h = monster(Vec3(4, 0, -180), 30.0f);
    // A second live monster keeps the list from emptying when the first one dies.
    Health* other = monster(Vec3(8, 0, -180), 30.0f);
    step();
    // The handle turns false when the object is gone, so the removal can be checked without
    // touching h.
    const eng::Handle<GameObject> body(&h->gameObject());
    h->RefreshHp(50.0f, 0);
    // Five frames are 0.15 s, well inside the 0.5 s. The coins and the count below would grow with
    // each of these frames if the death were not guarded.
    step(5);  // the body lingers 0.5 s; the death runs every frame meanwhile
    std::vector<GameObject*> coins = named("coin");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_TRUE(near(coins[0]->transform().position(), Vec3(4, 0.4f, -180)));
    // The second coin lies 3 units further along z than the first: -180 + 3 = -177.
    EXPECT_TRUE(near(coins[1]->transform().position(), Vec3(4, 0.4f, -177)));
    EXPECT_EQ(coins[0]->transform().parent(), &level->transform());
    EXPECT_FLOAT_EQ(UiMain::_instance->Enemydeath, 1.0f);
    EXPECT_EQ(gm->mEnemyList.size(), 1u);
    EXPECT_TRUE(h->IsCoinProp);
    EXPECT_TRUE(h->animator.get() == nullptr || h->animator->getBool("Death"));
    run(0.6);
    EXPECT_FALSE(body) << "removed half a second after its death";
    EXPECT_EQ(named("coin").size(), 2u);
    EXPECT_TRUE(other);
}

TEST_F(HealthTest, OneDeathInFiveLeavesALifeBesideTheCoins) {
    const int monsters = 400;
    std::vector<Health*> all;
    for (int i = 0; i < monsters; ++i) all.push_back(monster(Vec3(static_cast<float>(i), 0, 0), 1.0f));
    step();
    for (Health* h : all) h->RefreshHp(5.0f, 0);
    step();
    const auto lives = named("Life");
    EXPECT_EQ(named("coin").size(), 2u * monsters);
    // With a chance of 0.2 the mean is 80 and the standard deviation sqrt(400 * 0.2 * 0.8) = 8, so
    // the limits lie more than three deviations away and chance rarely fails the test.
    EXPECT_GT(lives.size(), 50u);  // about 80 of 400
    EXPECT_LT(lives.size(), 115u);
    for (GameObject* life : lives) {
        const Vec3 p = life->transform().position();
        EXPECT_FLOAT_EQ(p.y, 0.4f);
        EXPECT_FLOAT_EQ(p.x - std::floor(p.x), 0.0f) << "one to the right of a monster on whole x";
    }
}

TEST_F(HealthTest, TheLastMonsterRestartsTheHomeMusicOnceAndAnExploderStays) {
    AudioManager* a = audio();
    Health* first = monster(Vec3(0, 0, 5), 10.0f);
    // EnemyType 3 makes this the exploder, whose body is not taken away by the usual half-second
    // removal.
    Health* blast = monster(Vec3(3, 0, 5), 10.0f, 3.0f);
    step();
    a->PlayBattleClick();
    first->RefreshHp(10.0f, 0);
    run(0.6);  // gone before the last one dies (a lingering body would restart it once more)
    EXPECT_TRUE(a->BattleAudio->isPlaying()) << "monsters are left";
    blast->RefreshHp(10.0f, 0);
    step();
    EXPECT_TRUE(a->BgAudio->isPlaying());
    EXPECT_FALSE(a->BattleAudio->isPlaying());
    EXPECT_TRUE(blast->EnemyEnd);
    // Battle music is started again while the dead exploder stays in the scene; a death that
    // restarted the home music each frame would stop it within the next second.
    a->PlayBattleClick();
    run(1.0);
    EXPECT_TRUE(a->BattleAudio->isPlaying()) << "the music is restarted only once";
    EXPECT_FALSE(blast->gameObject().destroyed()) << "the exploding monster removes itself";
}

TEST_F(HealthTest, TheHerosDeathInALevelFreezesTheGameAndMarksTheLevelFailed) {
    PlayeData::SetLevel(7);
    gm->IsCopy = true;
    ui->DeathPanel = hidden("DeathPanel");
    ui->FoundationPanel = scene().createObject("FoundationPanel");
    GameObject* label = scene().createObject("PlayrHpNum");
    gm->PlayrHpNum = label->addComponent<eng::TextMesh>();
    makeHero();
    step();
    Health* h = hero->gameObject().getComponent<Health>();
    EXPECT_EQ(gm->PlayrHpNum->text(), "300");
    // 300 - 299.5 leaves 0.5, which is still above zero although the label reads 0.
    h->RefreshHp(299.5f, 0);
    step();
    EXPECT_EQ(gm->PlayrHpNum->text(), "0") << "shown truncated";
    h->RefreshHp(1.0f, 0);
    step();
    EXPECT_TRUE(ui->DeathPanel->activeSelf());
    EXPECT_FALSE(ui->FoundationPanel->activeSelf());
    EXPECT_EQ(PlayeData::GetLevelFail(), 7);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(anim()->getBool("Death"));
    // 200 frames of 0.03 s are 6 s unscaled, three times the wait that would remove him if time
    // ran.
    step(200);
    EXPECT_FALSE(hero->gameObject().destroyed()) << "frozen: the 2 s of game time do not pass";
    // The time scale is global and is put back before the hero is destroyed; the last check shows
    // that his removal does not freeze the game again.
    eng::Time::setTimeScale(1.0f);
    scene().destroy(&hero->gameObject());  // the death panel's resurrection
    step();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(HealthTest, StructuresFallByKind) {
    AudioManager* a = audio();
    step();
    GameObject* pad = scene().createObject("pad");
    GameObject* tower = scene().createObject("Bartizan", &pad->transform());
    auto* th = tower->addComponent<Health>();
    th->type = 3;
    th->Hp = 50.0f;
    th->BartizanDestroy = hidden("Ruins");
    GameObject* wall = scene().createObject("wallOne");
    auto* wh = wall->addComponent<Health>();
    wh->type = 5;
    wh->Hp = 20.0f;
    // Both structures are listed as targets next to a hero, so the end of the test can tell that
    // their falls removed exactly those two entries.
    gm->mAttackTager = {scene().createObject("hero"), tower, wall};
    const eng::Handle<GameObject> wallRef(wall);
    step();
    th->RefreshHp(10.0f, 1);
    EXPECT_TRUE(a->sylvarkAudio->isPlaying()) << "a struck structure sounds";
    th->RefreshHp(100.0f, 0);
    wh->RefreshHp(100.0f, 0);
    step();
    // The tower is switched off and kept while its ruins appear; the wall, by contrast, is
    // destroyed, which is why it is watched through a handle.
    EXPECT_FALSE(tower->activeSelf());
    EXPECT_FALSE(tower->destroyed());
    EXPECT_TRUE(th->BartizanDestroy->activeSelf());
    EXPECT_FALSE(wallRef);
    ASSERT_EQ(gm->mAttackTager.size(), 1u);
    EXPECT_EQ(gm->mAttackTager[0]->name(), "hero");
}

} // namespace
