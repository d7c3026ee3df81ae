#pragma once
// The entry of the game's own logic and the state many components share: what monsters may
// attack, the live monsters, the base's pads and buildings, the watchtower anchors, the flags
// of a level run. On start it grants the first-launch gold, places the hero and rebuilds the
// home base from saved progress.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/PlayeData.h"

#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Transform;
class TextMesh;
class ParticleSystem;
namespace ui {
class Image;
}
} // namespace eng

namespace Sylvark {

class GameManger : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    // Set by the first manager to wake up; later ones leave it unchanged.
    static eng::Handle<GameManger> _instance;

    // The six watchtower slots, named by the saved-progress keys.
    static constexpr const char* TopLeft = PlayeData::TopLeft;
    static constexpr const char* LowerLeft = PlayeData::LowerLeft;
    static constexpr const char* TopRight = PlayeData::TopRight;
    static constexpr const char* lowerRight = PlayeData::lowerRight;
    static constexpr const char* MiddleLeft = PlayeData::MiddleLeft;
    static constexpr const char* MiddleRight = PlayeData::MiddleRight;

    // Where the dropped-log pile appears.
    static inline const eng::Vec3 kDropTreePosition{-9.12f, 0.0f, -1.59f};

    // Transform fields are scene anchors: set by the scene builder, alive as long as the scene.
    std::vector<ObjectRef> mAttackTager;  // the hero first, then towers and wall segments
    std::vector<ObjectRef> mEnemyList;
    bool IsCameraShare = false;
    eng::Transform* TopLeftParent = nullptr;
    eng::Transform* LowerLeftParent = nullptr;
    eng::Transform* TopRightParent = nullptr;
    eng::Transform* lowerRightParent = nullptr;
    eng::Transform* MiddleLeftParent = nullptr;
    eng::Transform* MiddleRightParent = nullptr;
    ObjectRef FoundationObj;
    ObjectRef FoundationObj1;
    // 0..6 the seven stage pads in build order; 7..10 watchtower pads TopLeft, LowerLeft,
    // TopRight, lowerRight; 11 the small logging yard; 12, 13 watchtower pads MiddleLeft,
    // MiddleRight.
    std::vector<ObjectRef> Foundation;
    // 0 keep .. 6 portal door; 7 the small logging yard.
    std::vector<ObjectRef> Architecture;
    bool IsWin = false;
    eng::Transform* TreesylvarkPar = nullptr;
    eng::Transform* ProcessPar = nullptr;
    int BuildNum = 20;
    bool IsCopy = false;
    int CopyTreeNum = 0;
    eng::Transform* ArmsParent = nullptr;
    eng::Transform* ShieldParent = nullptr;
    ObjectRef GroundLv;
    ObjectRef Guide;
    int GuideIndex = 0;
    bool IsGuideMove = false;
    bool IsLevelMove = false;
    ObjectRef MainScene;
    std::vector<ObjectRef> WinExportlDor;
    ObjectRef SkillProgress;
    eng::Handle<eng::ui::Image> bar;
    eng::Handle<eng::ui::Image> barEnd;
    eng::Transform* Hp = nullptr;
    ObjectRef PlayrHp;
    eng::Handle<eng::TextMesh> PlayrHpNum;
    ObjectRef LevelObj;
    ObjectRef LevelWall;
    ObjectRef LevelWall_1;
    ObjectRef LevelWall_2;
    ObjectRef GifObj;
    ObjectRef TreeVideoAdsObj;
    // The wood-chip burst the hero plays at a chopped tree.
    eng::Handle<eng::ParticleSystem> EffectTree;

    void awake() override;
    void start() override;

    // One log spent, `num` left: hides the top visible back log unless more than a full
    // stack (18) is left.
    void SetBackTree(int num);
    void ClearBackTree();
    // Moves the dropped logs into the held logs and refreshes the hero's back.
    void GetCopyTree();
    // The dropped-log pile at home, made when logs are dropped and none lies there yet.
    void GetTree3();
    eng::Handle<eng::GameObject> DropPile;
    void InitializationData();
    // Places the stored watchtower of slot `dir` (kind 1 or 2; 0 places nothing).
    void LoadBartizan(int Type, std::string_view dir);
    // The application was paused or resumed.
    void OnApplicationPause(bool pause);

    eng::Transform* SlotAnchor(std::string_view dir) const;
};

} // namespace Sylvark
