#pragma once
// The tree offered for a rewarded video: a pulsing sapling and the full-grown tree it becomes,
// built into the home scene's tree-ads group.
namespace eng {
class ResourceRegistry;
class GameObject;
class Scene;
} // namespace eng

namespace content {

// The logs the logging yards produce (part of registerWood).
void registerEconomyWood(eng::ResourceRegistry& resources);

// Fills `group` (hidden until the keep stands) with the sapling and the advertised tree.
void buildTreeAds(eng::Scene& s, eng::GameObject& group);

} // namespace content
