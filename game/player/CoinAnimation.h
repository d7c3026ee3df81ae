#pragma once
// A burst of coin models thrown from one point to another: batches of 1, 2, 3 … coins swell to
// the middle of the play and shrink again, each coin spinning and easing along its way, with a
// clink on the 1st, 10th, 20th and 30th coin. One per scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

#include <vector>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace Sylvark {

class CoinAnimation : public eng::Component {
public:
    // A progress-rate shape over progress 0 … 1: straight lines between keys (x, y), flat
    // outside them; 0 without keys.
    struct Curve {
        std::vector<eng::Vec2> keys;
        float Evaluate(float t) const;
    };

    struct Coin {
        float mMoveProgress = 0.0f;
        eng::Handle<eng::GameObject> mTransform;
        eng::Vec3 mRotateSpeed{0.0f};
        eng::Vec3 startIn{0.0f};
        eng::Vec3 targetIn{0.0f};
    };

    static eng::Handle<CoinAnimation> Instance;

    std::vector<eng::Prefab> mCoinPrefab;
    float mRate = 0.03f;
    float mMoveSpeed = 10.0f;
    Curve mMoveSpeedCurve;
    float mRotateSpeed = 3.0f;
    float startRangeOffect = 1.0f;
    eng::Transform* Textpos = nullptr;
    eng::Transform* Textpos1 = nullptr;
    int Index = 0;
    eng::Handle<eng::GameObject> go;

    static constexpr int kMaxCount = 20;

    // Coins in batch `k` (from 0) of a play of `count` coins.
    static int BatchSize(int count, int k);

    void awake() override;

    void GetPlay(const eng::Prefab& obj, int index, bool Isrotate, eng::Transform* pos);
    static float Play(int type, const eng::Vec3& source, const eng::Vec3& target, int count, bool Isrotate);
    float BeginAnimation(int type, const eng::Vec3& source, const eng::Vec3& target, int count, bool Isrotate);

    // Coins of all running plays in flight now.
    int CoinsInFlight() const { return inFlight_; }

private:
    float begin(const eng::Prefab& model, const eng::Vec3& source, const eng::Vec3& target, int count, bool Isrotate);
    eng::Routine Flight(eng::Prefab model, eng::Vec3 source, eng::Vec3 target, int count, bool Isrotate, float flyTime);
    void emit(const eng::Prefab& model, const eng::Vec3& source, const eng::Vec3& target, bool Isrotate, std::vector<Coin>& coins);
    int inFlight_ = 0;
    bool reportedPoints_ = false, reportedModel_ = false;
};

} // namespace Sylvark
