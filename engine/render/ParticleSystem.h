#pragma once
// Simple billboard particles: bursts and steady emission from the object's position, simulated in
// world space in scaled game time (also headless), drawn as soft camera-facing dots.
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <random>
#include <vector>

namespace eng {

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
    };

    // Settings (scene-editor fields).
    float duration = 1.0f;         // seconds of emission per play
    bool looping = false;
    bool playOnAwake = false;
    int burstCount = 20;           // particles emitted at once when a cycle begins
    float rateOverTime = 0.0f;     // particles per second during the cycle
    float startLifetime = 0.6f;
    float startSpeed = 3.0f;
    float speedJitter = 0.5f;      // fraction of the speed varied at random
    float startSize = 0.15f;
    float endSizeFactor = 0.5f;    // size at the end of life relative to the start
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 1.0f;  // times 9.81 m/s² downward
    float spreadAngle = 180.0f;    // half-angle of the emission cone around the object's up; 180 = sphere
    int maxParticles = 500;

    void play();
    // Stops emitting; the particles already out live on unless `clear`.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    void clear() { particles_.clear(); }
    void emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle for drawing.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void seed(std::uint32_t s) { rng_.seed(s); }
    void simulate(float dt);

    void awake() override;
    void onBuilt() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Room for as many particles as the settings can keep alive at once, taken when the
    // settings are final (start) so that a first hit in the middle of play allocates nothing.
    void reserveFor(int extra);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::minstd_rand rng_{12345u};

private:
    friend class Registry<ParticleSystem>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng
