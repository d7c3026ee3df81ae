#pragma once
// The home base's buildings as low-poly models, the construction sites that become them, and
// the pads they are built on. The same model is used inside a site (shown when it completes)
// and in the home scene's building list (shown on later launches).
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <memory>

namespace eng {
class TextMesh;
class GameObject;
class Scene;
class Transform;
class Mesh;
} // namespace eng

namespace content {

// Pads are this wide (their trigger), wider than any building, so the hero is outside the
// site that appears when he steps on. A site takes arriving logs in a core this wide.
inline constexpr float kPadSize = 7.0f;
inline constexpr float kSiteCore = 1.2f;
// The letter size of a pad's cost, the largest a building's own number is drawn.
inline constexpr float kPadLabelSize = 0.7f;

// Logs each building type takes (site Num and IsNumber); towers on home slots included. The
// numbers are the designers', in the "Sylvark/DataAssets/BuildCosts" asset.
int buildCost(int type);

// The finished building of a type (2 keep … 9 tower college; 0 and 1 the two towers).
eng::GameObject* buildBuilding(eng::Scene& s, eng::Transform* parent, int type);

// A portal the hero walks into (Portal type 1 home, 2 return, 3 next level): a glowing
// surface with a trigger on the layer the target rays ignore.
eng::GameObject* buildPortalVolume(eng::Scene& s, eng::Transform* parent, int portalType, const eng::Color& glow);
// A 3D label floating `y` above its parent.
eng::TextMesh* buildPortalLabel(eng::Scene& s, eng::Transform* parent, const char* text, float y, const eng::Color& c);
// The keep's model at upgrade level 0.
std::shared_ptr<const eng::Mesh> keepMesh();

// What makes a finished building work: its components, the points and parts they use, the
// animations (the keep's level models, the yards' slots and labels, the smith, ...).
void addBuildingParts(eng::Scene& s, eng::GameObject& building, int type);

// A wall slot at `at` under `parent`: the hero walking in drops one log that becomes a wall
// segment (the portal door's approach has five; level layouts may place their own).
eng::GameObject* buildWallSlot(eng::Scene& s, eng::Transform* parent, const eng::Vec3& at);

// A pad of a building type, tagged "Foundation", with its remaining-logs label.
eng::GameObject* buildPad(eng::Scene& s, eng::Transform* parent, int type, const eng::Vec3& position);

} // namespace content
