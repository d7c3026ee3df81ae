#pragma once
// The hero and what belongs to him: the woodcutter "Player", his animation controller, the
// weapon and shield models, the coin and life drops, his hit-point display, the skill bar,
// the audio manager and the settings panel.
//
// Layer 10 (ignored by the hero's target rays) holds every object of the hero (body, weapon
// volume, back logs, hand slots, attached models), the weapon and shield models, the coin and
// life drops and the hit-point display; trees' trunks are on layer 8, monsters elsewhere.
#include "engine/anim/AnimatorController.h"

namespace eng {
class ResourceRegistry;
class BoxCollider;
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content {

inline constexpr int kHeroLayer = 10;

// The weapon, shield, coin and life models; the hit-point display and the audio manager
// (parts of registerPlayer).
void registerEquipment(eng::ResourceRegistry& resources);
void registerPresentation(eng::ResourceRegistry& resources);

// Idle, Run, Attack, RunAttack, Skill, Victory and Death, driven by the hero's bool parameters;
// the swing clips raise Attack1start("start") and Attackend("end").
eng::ControllerPtr heroController();

// A weapon's hit volume on `holder` (a point in the hero's right hand): a trigger box, off until
// a swing, that the arm sweeps through the space ahead of the hero. It is centred on his
// midline, not on the hand, and as wide as his target fan reaches at striking distance, so
// whatever the fan finds on either flank is struck. `scale` grows it with bigger weapons.
eng::BoxCollider* addSwingVolume(eng::GameObject& holder, float scale = 1.0f);

// Sets the layer of an object and all its descendants.
void setLayerDeep(eng::GameObject& g, int layer);

// The hit-point display the hero carries above him (GameManger's Hp anchor):
//   Hp  the anchor, moved by the hero
//     PlayrHp      the bar, scaled along x by the hero's Health (its pivot at the left end)
//     PlayrHpNum   3D text with the hit points
eng::GameObject* buildHeroHpDisplay(eng::Scene& s);

// The skill charge bar on a canvas: root "SkillProgress" (hidden) with the images "bar" and
// "barEnd" (horizontal fills).
eng::GameObject* buildSkillProgress(eng::Scene& s, eng::Transform* canvas);

// The coin model CoinAnimation throws (with its CoinImg clink), and the scene's CoinAnimation
// using it.
inline constexpr const char* kFlyingCoinPath = "Sylvark/Prop/CoinImg";
eng::GameObject* buildCoinAnimation(eng::Scene& s, eng::Transform* parent);
// The same on the screen interface: a CoinAnimation under `canvas` (a canvas at the world's
// origin, so coins placed at canvas points show there) throwing flat coin images.
inline constexpr const char* kScreenCoinPath = "Sylvark/UI/CoinImg";
eng::GameObject* buildScreenCoinAnimation(eng::Scene& s, eng::Transform* canvas);

// The audio manager with its seven sources and the project's clips.
eng::GameObject* buildAudioManager(eng::Scene& s);

// The settings panel (hidden) with the mute button, and the cog that opens it; both under
// `canvas`. Returns the panel; its SetSound sits on the cog's root "Settings".
eng::GameObject* buildSettingsPanel(eng::Scene& s, eng::Transform* canvas);

} // namespace content
