#pragma once
// The game's prefabs, registered by resource path into a run's registry. Each folder of
// content/prefabs registers its own; registerAll registers every one, which is what the
// runner does. Nothing registers itself: a test or benchmark calls what it needs.
namespace eng {
class ResourceRegistry;
}

namespace content {

void registerBuilding(eng::ResourceRegistry& resources);  // construction sites, finished towers, pickups
void registerDefence(eng::ResourceRegistry& resources);   // arrows and shells
void registerHome(eng::ResourceRegistry& resources);      // the home scene
void registerLevel(eng::ResourceRegistry& resources);     // the thirty levels, the countdown marker
void registerMonsters(eng::ResourceRegistry& resources);  // the twelve skeletons
void registerPlayer(eng::ResourceRegistry& resources);    // the hero, his gear, drops, displays, audio
void registerPromo(eng::ResourceRegistry& resources);     // the promotion interface
void registerWood(eng::ResourceRegistry& resources);      // trees' logs, piles, rewards

void registerAll(eng::ResourceRegistry& resources);

} // namespace content
