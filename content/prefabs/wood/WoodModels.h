#pragma once
// Wood models shared by the forest, the pickups and the buildings: the log and the choppable
// tree with its regrowth zone.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content {

// A log lying along x, about 0.7 long.
std::shared_ptr<const eng::Mesh> logMesh();

// A choppable tree of kind 1 (pine, four chops) or 2 (broadleaf, three chops) at `position`:
//   <root>  regrowth zone (TreeRefresh, trigger)
//     Tree  Tree + renderer; sinks when chopped
//       Trunk  solid collider tagged "Tree" on layer 8 (the fading ray and the target fan)
eng::GameObject* buildTree(eng::Scene& s, eng::Transform* parent, int type, const eng::Vec3& position, float yaw,
                           float size);

inline constexpr int kTreeLayer = 8;
// Triggers and markers the hero's target rays look through.
inline constexpr int kIgnoreRaysLayer = 10;

} // namespace content
