/*
 * Runs particles on the CPU. play() opens a cycle with a burst; simulate(), called by update()
 * every frame, then moves and expires what is out, adds the steady rate and repeats or ends the
 * cycle. All new particles come from emit(), after the movement, so they first move in the next
 * step.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Registry.h"

#include <algorithm>
#include <cmath>

namespace eng {

ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::remove(this); }
void ParticleSystem::onEnable() { Registry<ParticleSystem>::of(scene()).add(this); }
void ParticleSystem::onDisable() { Registry<ParticleSystem>::remove(this); }

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::onBuilt() { reserveFor(0); }
void ParticleSystem::start() { reserveFor(0); }

void ParticleSystem::play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::reserveFor(int extra) {
    // 1.25 is the upper end of the random lifetime factor in emit().
    const float longestLife = std::max(0.01f, startLifetime * 1.25f);
    const int cycles = looping ? static_cast<int>(std::ceil(longestLife / std::max(0.001f, duration))) + 1 : 1;
    // Hit effects are played again while earlier bursts still fly (the hero's blow, arrows and
    // a shell's splash on one skeleton within a burst's life): leave room for several.
    constexpr int kReplaysInFlight = 6;
    // With the default settings this is 20 * (1 + 6) + 0 + 1 = 141 places.
    const int peak = std::max(0, burstCount) * (cycles + kReplaysInFlight) + static_cast<int>(std::ceil(std::max(0.0f, rateOverTime) * longestLife)) + 1;
    const size_t want = static_cast<size_t>(std::min(maxParticles, std::max(peak, particleCount() + extra)));
    if (particles_.capacity() < want) particles_.reserve(want);
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    reserveFor(count);
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rot = t.rotation();
    // z is drawn between this cosine and 1: 180 degrees gives -1, the whole sphere, and 0 degrees
    // gives 1, straight up.
    float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform direction within the cone around local up.
        float z = 1.0f - u01(rng_) * (1.0f - cosSpread);
        float phi = u01(rng_) * 6.2831853f;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 dir = rot * Vec3(r * std::cos(phi), z, r * std::sin(phi));
        float speed = startSpeed * (1.0f + speedJitter * (u01(rng_) * 2.0f - 1.0f));
        Particle p;
        p.position = origin;
        p.velocity = dir * speed;
        // The lower bound keeps colorOf() and sizeOf() from dividing by zero.
        p.lifetime = std::max(0.01f, startLifetime * (0.75f + 0.5f * u01(rng_)));
        p.size = startSize * (0.75f + 0.5f * u01(rng_));
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    Vec3 g(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Comes after the movement, so particles left by stop() still fly and expire.
    if (!playing_) return;
    cycleTime_ += dt;
    if (emitting_ && rateOverTime > 0.0f) {
        // The fraction is carried over: at 30 per second, a 0.05 s step gives 1.5, so one particle
        // now and 0.5 kept.
        rateCarry_ += rateOverTime * dt;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        emit(n);
    }
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles don't drift. A step spanning several cycles still
            // gives one burst: 2.5 s with a duration of 1 leaves 0.5.
            cycleTime_ = std::fmod(cycleTime_, std::max(0.001f, duration));
            emit(burstCount);
        } else {
            // Emission ends here, but isPlaying() stays true until a later step finds the last
            // particle gone.
            emitting_ = false;
            if (particles_.empty()) playing_ = false;
        }
    }
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

Color ParticleSystem::colorOf(const Particle& p) const {
    float t = clamp01(p.age / p.lifetime);
    return startColor + (endColor - startColor) * t;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = clamp01(p.age / p.lifetime);
    // With an endSizeFactor of 0.5, a particle at half its life has 0.75 of its own size.
    return p.size * (1.0f + (endSizeFactor - 1.0f) * t);
}

} // namespace eng
