/*
 * Runs one particle emitter through simulated time and checks its bursts, stopping, looping,
 * freezing and fading. The fixture lets the scene take one step before a test calls play(), so the
 * component has started but has emitted nothing. Tests then advance the scene in 0.02 s steps and
 * compare against the 12-particle burst, the 0.5 s cycle and the 0.3 to 0.5 s particle life.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* g = scene.createObject("Chips");
        g->transform().setPosition({2, 0.5f, -3});
        ps = g->addComponent<ParticleSystem>();
        ps->burstCount = 12;
        ps->duration = 0.5f;
        ps->startLifetime = 0.4f;  // each particle lives 0.3..0.5 s
        scene.step(0.02f);         // started
    }
    Scene scene;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, BurstPlaysThenEndsByItself) {
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    for (auto& p : ps->particles()) EXPECT_EQ(p.position, Vec3(2, 0.5f, -3));
    // 0.1 s is shorter than the shortest life of 0.3 s, so the particles checked next are still
    // there.
    scene.runFor(0.1, 0.02f);
    // They fly out of the emitter and fall.
    for (auto& p : ps->particles()) EXPECT_GT(glm::length(p.position - Vec3(2, 0.5f, -3)), 0.01f);
    scene.runFor(1.0, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesParticles) {
    ps->looping = true;
    ps->play();
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);  // already emitted ones live on
    scene.runFor(1.2, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0);   // a stopped loop does not burst again
    ps->play();
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, LoopingBurstsEveryCycleAndPlayRestarts) {
    ps->looping = true;
    ps->play();
    // Four cycles of 0.5 s: particles from the first burst are long dead, so a nonzero count needs
    // later bursts.
    scene.runFor(2.0, 0.02f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    ps->looping = false;
    ps->play();  // restarting adds a fresh burst
    // Only a lower bound holds, because particles of the previous loop may still be alive beside
    // the 12 new ones.
    EXPECT_GE(ps->particleCount(), 12);
}

TEST_F(ParticleTest, FrozenTimeFreezesParticles) {
    ps->play();
    scene.time().timeScale = 0.0f;
    // Two seconds would outlast the longest life if time were running.
    scene.runFor(2.0, 0.02f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, ColourAndSizeFadeOverLife) {
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->endColor = Color(1, 0.5f, 0, 0);
    ps->endSizeFactor = 0.0f;
    ParticleSystem::Particle p;
    p.lifetime = 1.0f;
    p.size = 0.2f;
    p.age = 0.5f;
    // At half its life the alpha is midway between 1 and 0, and the size midway between 0.2 and 0.
    EXPECT_NEAR(ps->colorOf(p).w, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->sizeOf(p), 0.1f, 1e-5f);
}

} // namespace
} // namespace eng
