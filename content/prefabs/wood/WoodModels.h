#pragma once
// Low-poly wood models shared by the forest, the pickups and the buildings: merged primitive
// meshes in the home palette, and the choppable tree with its regrowth zone.
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <initializer_list>
#include <memory>

namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content {

namespace palette {
inline constexpr eng::Color grass = eng::rgb(0x8FA656);
inline constexpr eng::Color dirt = eng::rgb(0xB4905C);
inline constexpr eng::Color bark = eng::rgb(0x7A4E2D);
inline constexpr eng::Color logSide = eng::rgb(0xA8683A);
inline constexpr eng::Color logEnd = eng::rgb(0xE2B77A);
inline constexpr eng::Color pine = eng::rgb(0x4E7A3A);
inline constexpr eng::Color leaf = eng::rgb(0x7FA33F);
inline constexpr eng::Color leafLight = eng::rgb(0xA9BF4E);
inline constexpr eng::Color plank = eng::rgb(0xD2A36A);
inline constexpr eng::Color plankDark = eng::rgb(0x9C6B3E);
inline constexpr eng::Color stone = eng::rgb(0xB9A78C);
inline constexpr eng::Color stoneDark = eng::rgb(0x8C7B66);
inline constexpr eng::Color roof = eng::rgb(0xB5452F);
inline constexpr eng::Color roofDark = eng::rgb(0x8A3424);
inline constexpr eng::Color gold = eng::rgb(0xF2C14E);
inline constexpr eng::Color cream = eng::rgb(0xF3E2C0);
inline constexpr eng::Color ink = eng::rgb(0x3B2414);
inline constexpr eng::Color iron = eng::rgb(0x6F6A66);
inline constexpr eng::Color portal = eng::rgb(0x9A6BD8);
inline constexpr eng::Color heal = eng::rgb(0xE46B6B);
} // namespace palette

struct Part {
    eng::Mesh mesh;
    eng::Vec3 position{0.0f};
    eng::Vec3 euler{0.0f};
    eng::Vec3 scale{1.0f};
    eng::Color color{1.0f};
};

// One mesh from several primitives (one draw call).
std::shared_ptr<const eng::Mesh> merge(std::initializer_list<Part> parts);
// A child object drawing `mesh` (material white, so the vertex colours show).
eng::GameObject* meshObject(eng::Scene& s, const char* name, eng::Transform* parent,
                            std::shared_ptr<const eng::Mesh> mesh, const eng::Vec3& position = eng::Vec3(0.0f));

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
