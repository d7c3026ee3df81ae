/*
 * Throws coin models from one point to another in growing and shrinking batches. GetPlay, and Play
 * through BeginAnimation, both end in begin, which starts one Flight coroutine per play. Flight
 * calls emit for each batch, then moves its coins and removes those that have arrived, until none
 * are left. Plays may overlap: each owns its list of coins, but Index, go, inFlight_ and
 * mMoveSpeed belong to the component and are shared between them.
 */
#include "game/player/CoinAnimation.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/player/CoinImg.h"
#include "game/presentation/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Sylvark {

eng::Handle<CoinAnimation> CoinAnimation::Instance;

// Keys must be in ascending x, since the first key at or beyond t ends the search. With keys (0,
// 1) and (1, 3), t = 0.25 gives 1 + 2 * 0.25 = 1.5.
float CoinAnimation::Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const eng::Vec2 a = keys[i - 1], b = keys[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
    return keys.back().y;
}

// The two halves differ by design of the formula: count 6 gives 1, 2, 3, 4, 3, 2 and count 5 gives
// 1, 2, 3, 2, 1. The largest batch is count / 2 + 1, which Flight relies on when it reserves room.
int CoinAnimation::BatchSize(int count, int k) {
    const int h = count / 2;
    return k < h ? k + 1 : 2 * h - k + 1;
}

// The first instance keeps the role; a later one takes over only if the earlier is gone or
// destroyed by the time it awakes.
void CoinAnimation::awake() {
    if (!Instance || Instance->destroyed()) Instance = this;
}

// `index` is passed on as the number of batches. The target is `pos` when Isrotate is set,
// otherwise Textpos; the start is Textpos1 in both cases.
void CoinAnimation::GetPlay(const eng::Prefab& obj, int index, bool Isrotate, eng::Transform* pos) {
    eng::Transform* to = Isrotate ? pos : Textpos;
    if (!Textpos1 || !to) {
        reportMissing(reportedPoints_, *this, !Textpos1 ? "Textpos1" : "the play's target", "the coin play");
        return;
    }
    begin(obj, Textpos1->position(), to->position(), index, Isrotate);
    // From now on every play flies at this speed.
    if (Isrotate) mMoveSpeed = 60.0f;
}

// Returns 0 without a live instance, so a caller waiting for the result goes on at once.
float CoinAnimation::Play(int type, const eng::Vec3& source, const eng::Vec3& target, int count, bool Isrotate) {
    CoinAnimation* a = alive(Instance);
    return a ? a->BeginAnimation(type, source, target, count, Isrotate) : 0.0f;
}

// A type outside mCoinPrefab gives an empty prefab. The play still runs and returns its time, only
// without models.
float CoinAnimation::BeginAnimation(int type, const eng::Vec3& source, const eng::Vec3& target, int count, bool Isrotate) {
    const eng::Prefab model = type >= 0 && type < static_cast<int>(mCoinPrefab.size()) ? mCoinPrefab[static_cast<size_t>(type)] : eng::Prefab();
    if (!model) reportMissing(reportedModel_, *this, "the coin model of that type", "drawing the coins");
    return begin(model, source, target, count, Isrotate);
}

float CoinAnimation::begin(const eng::Prefab& model, const eng::Vec3& source, const eng::Vec3& target, int count, bool Isrotate) {
    // Restarts the count that picks the clinking coins, also for a play still emitting.
    Index = 0;
    // Distance over speed: 20 units at speed 10 give 2. The test avoids dividing by zero.
    const float flyTime = mMoveSpeed != 0.0f ? glm::distance(target, source) / mMoveSpeed : 0.0f;
    // The clamp means a count of 0 or less still throws one batch, and more than kMaxCount throws
    // no extra ones.
    startCoroutine(Flight(model, source, target, std::clamp(count, 1, kMaxCount), Isrotate, flyTime));
    return flyTime;
}

void CoinAnimation::emit(const eng::Prefab& model, const eng::Vec3& source, const eng::Vec3& target, bool Isrotate,
                         std::vector<Coin>& coins) {
    ++Index;
    Coin c;
    eng::Quat rotation(1, 0, 0, 0);
    // Random turn and spin are given when Isrotate is false; with true the coin starts unturned
    // and its spin stays zero.
    if (!Isrotate) {
        c.mRotateSpeed = eng::Vec3(eng::Random::range(0.0f, 360.0f), eng::Random::range(0.0f, 360.0f), eng::Random::range(0.0f, 360.0f)) *
                         mRotateSpeed;
        // A uniformly random rotation (Shoemake).
        const float u1 = eng::Random::value(), u2 = eng::Random::value() * 6.2831853f, u3 = eng::Random::value() * 6.2831853f;
        const float s1 = std::sqrt(1.0f - u1), s2 = std::sqrt(u1);
        rotation = glm::normalize(eng::Quat(s2 * std::cos(u3), s1 * std::sin(u2), s1 * std::cos(u2), s2 * std::sin(u3)));
    }
    // The model starts at the exact source, but Flight moves it to the scattered startIn in the
    // same step, before the coroutine yields.
    eng::GameObject* g = model ? scene().instantiate(model, source, rotation, &transform()) : nullptr;
    if (g) {
        g->setActive(true);
        g->transform().setLocalScale(eng::Vec3(1.0f));
        go = g;
    }
    const float r = startRangeOffect;
    c.startIn = source + eng::Vec3(eng::Random::range(-r, r), eng::Random::range(-r, r), eng::Random::range(-r, r));
    c.targetIn = target;
    // May be null when there is no model; the coin is listed all the same, so the play's length
    // and inFlight_ do not depend on models.
    c.mTransform = g;
    coins.push_back(c);
    if (Index == 1 || Index == 10 || Index == 20 || Index == 30) {
        AudioManager* audio = alive(AudioManager::_instance);
        const bool muted = audio && audio->IsCloseAudio;
        if (!muted && g)
            if (auto* img = g->getComponent<CoinImg>())
                if (eng::AudioSource* clink = img->CoinAudio.get()) clink->play();
    }
}

// Model and points are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first co_await.
eng::Routine CoinAnimation::Flight(eng::Prefab model, eng::Vec3 source, eng::Vec3 target, int count, bool Isrotate, float flyTime) {
    std::vector<Coin> coins;
    // Batches times the largest batch, 20 * 11 = 220, is an upper bound; a full play emits 120
    // coins.
    coins.reserve(static_cast<size_t>(kMaxCount * (kMaxCount / 2 + 1)));
    float generateTime = 0.0f;
    int generateCount = 0;
    const float moveSpeed = flyTime;
    for (;;) {
        const float dt = eng::Time::deltaTime();
        // At most one batch per frame. With mRate 0.03 and frames of 0.016 s the timer goes 0.03,
        // 0.014, -0.002, so a batch leaves on every third frame.
        if (generateCount < count && generateTime <= 0.0f) {
            const int n = BatchSize(count, generateCount);
            for (int i = 0; i < n; ++i) emit(model, source, target, Isrotate, coins);
            inFlight_ += n;
            generateTime = mRate;
            generateCount += 1;
        } else {
            generateTime -= dt;
        }
        // Walking backwards keeps the erase valid: only coins already handled this frame shift
        // down.
        for (size_t i = coins.size(); i-- > 0;) {
            Coin& c = coins[i];
            eng::GameObject* g = c.mTransform.get();
            if (g) {
                g->transform().setPosition(c.startIn + (c.targetIn - c.startIn) * std::clamp(c.mMoveProgress, 0.0f, 1.0f));
                g->transform().rotate(c.mRotateSpeed * dt);
            }
            // The floor of 0.1 keeps the curve from stalling a coin where it evaluates to 0, as it
            // does without keys.
            c.mMoveProgress += std::max(mMoveSpeedCurve.Evaluate(c.mMoveProgress), 0.1f) * moveSpeed * dt;
            if (c.mMoveProgress >= 1.0f) {
                if (g) scene().destroy(g);
                coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
                --inFlight_;
            }
        }
        // Both tests are needed: the list can be empty between two batches while more are still to
        // come.
        if (generateCount >= count && coins.empty()) co_return;
        co_await eng::nextFrame();
    }
}

} // namespace Sylvark
