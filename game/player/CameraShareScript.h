#pragma once
// The follow camera on the main camera: after all frame updates it sits at the hero's position
// minus the offset `Dir`, pitched down by `PlayerAngles`. In a level it backs away while
// monsters are far from the hero; on a win it zooms in. Two views take over from following:
// the flight to a newly built structure (which then opens its panel) and the keep view.
#include "game/links/FollowCameraLink.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {
class Camera;
class GameObject;
class Transform;
} // namespace eng

namespace Sylvark {

class CameraShareScript : public FollowCameraLink {
public:
    eng::Handle<eng::GameObject> m_Player;
    eng::Handle<eng::Camera> mCamera;
    float originalSize = 60.0f;
    float PlayerAngles = 16.0f;
    // Scene anchor whose world position is the follow offset outside the login swing.
    eng::Transform* pos_1 = nullptr;
    float X = 0.0f;
    float Y = -8.5f;
    float Z = 10.5f;
    float a = 0.0f;  // how far the pull-back has gone
    float EnemyFurthest = 0.0f;
    eng::Vec3 velocity{0.0f};
    float speed = 1.0f;  // smoothing time
    std::vector<eng::Vec3> camerto;
    eng::Vec3 pos{0.0f};  // the keep view
    float targetAngles = 0.0f;
    std::vector<eng::Transform*> PosEnd;  // guide-flight targets, by GuideIndex - 1

    static constexpr float kNearMonsters = 8.0f;
    static constexpr float kPullSpeed = 3.0f;
    static constexpr float kDriftSpeed = 1.5f;
    static constexpr float kVictoryFov = 35.0f;
    static inline const eng::Vec3 kPlayOffset{0.0f, -8.6f, 10.5f};

    void start() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

    // Greatest distance from the hero to any object of `list`; 0 without hero or objects.
    float Furthest(const std::vector<eng::Handle<eng::GameObject>>* list) const;

private:
    void Stretching();
    void guideFlight(int index);
};

} // namespace Sylvark
