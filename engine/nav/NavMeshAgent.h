#pragma once
// Moves its object over the navigation mesh towards a destination, avoiding other agents.
// The agent writes its object's position every frame; a move of the object from outside
// (a knock-back, a push) is taken over along the mesh surface instead of being undone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <limits>

namespace eng {

class NavMesh;

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Starts a path to `target` (kept while the agent is enabled). False when disabled.
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasDestination_; }
    bool pathPending() const;
    // Distance left along the path (straight-line estimate until the path is known); 0 without a path.
    float remainingDistance() const;
    // Clears the path; the agent stands.
    void resetPath();
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    // Puts the agent (and its object) at `position` on the mesh without walking there.
    bool warp(const Vec3& position);
    bool isOnNavMesh() const;
    Vec3 velocity() const;
    // The next corner the agent is steering to (its position when there is none).
    Vec3 steeringTarget() const;

    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = std::max(0.0f, degreesPerSecond); }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d) { stoppingDistance_ = std::max(0.0f, d); }
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float y) { baseOffset_ = y; }
    // Local avoidance effort, 0 (low) to 3 (high).
    int avoidanceQuality() const { return avoidance_; }
    void setAvoidanceQuality(int q) {
        avoidance_ = std::clamp(q, 0, 3);
        paramsDirty_ = true;
    }
    bool updatePosition = true;
    bool updateRotation = true;

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavMesh;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    int avoidance_ = 1;

    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool requestPending_ = false;   // destination changed, not yet given to the crowd
    Vec3 requested_{0.0f};          // destination the crowd is walking to
    bool holding_ = false;          // within stopping distance or stopped: standing on the path
    float remaining_ = 0.0f;
    float holdDistance_ = 0.0f;
    bool paramsDirty_ = true;

    NavMesh* nav_ = nullptr;
    bool registered_ = false;
    int idx_ = -1;                  // crowd slot, -1 when not placed
    unsigned long long writtenVersion_ = ~0ull;
    bool warnedOffMesh_ = false;
};

} // namespace eng
