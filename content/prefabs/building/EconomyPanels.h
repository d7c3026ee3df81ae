#pragma once
// What the home scene adds for the base's economy: the panels of its buildings (logging yards,
// shop, keep, blacksmith, hospital, tower college), built under the HUD canvas and handed to
// the interface manager, and the rise of the enclosing walls.
namespace eng {
class ResourceRegistry;
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace Sylvark {
class UIManger;
}

namespace content {

// The hospital's life pickup (part of registerBuilding).
void registerEconomyPrefabs(eng::ResourceRegistry& resources);

void buildEconomyPanels(eng::Scene& s, eng::Transform* canvas, Sylvark::UIManger& ui);

// The enclosing walls rise out of the ground the first time they appear.
void addEnclosingWallRise(eng::GameObject& walls);

// Registers the shop's pictures ("Sylvark/UI/Shop/Bg1".."3", "state1".."3", "head1".."6").
void registerShopSprites();

} // namespace content
