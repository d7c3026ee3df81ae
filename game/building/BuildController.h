#pragma once
// A construction site standing on a pad. While the hero touches it and has logs, one log
// every 0.1 s leaves his back and flies here; each arriving log lowers Num, and at zero the
// finished building (or tower) is shown and the base advances to its next stage. Finished
// towers away from the home slots are repaired with logs the same way.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
class BoxCollider;
class GameObject;
struct Collision;
} // namespace eng

namespace Sylvark {

class BuildController : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    int Type = 2;
    int Number = 0;     // logs sent so far
    int IsNumber = 20;  // logs drawn in total
    int Num = 20;       // logs still needed
    bool IsBuild = false;
    ObjectRef Displayobj;
    ObjectRef kulou2;
    std::vector<ObjectRef> BartizanModel;
    ObjectRef Foundation;
    bool IsCollision = false;
    float TimeBuild = kLogInterval;
    bool BartizanBase = false;
    std::string BartizanDir;
    std::vector<ObjectRef> BuildEffect;

    static constexpr float kLogInterval = 0.1f;
    static constexpr const char* kFlyingLogPath = "Sylvark/Tree/treeg2";

    void awake() override;
    void update() override;
    void onCollisionStay(const eng::Collision& c) override;
    void onCollisionExit(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    // Carries on from logs paid before the last quit (saved with the log count they came
    // from, see PlayeData::GetSiteProgress); with nothing left to pay the site completes.
    void ResumePaid(int paid, int remaining);

    void Loadtower(int num);
    void BuildStage(int type);
    void OnBuildEffect(int type);

    eng::Animator* animator() const { return animator_.get(); }

    // The hero touches the site (or stands on its pad) / has stepped away.
    void touchedByHero();
    void heroGone();

private:
    bool consumeReported_ = false;
    bool guideReported_ = false;
    void receiveLog(eng::Collider& log);
    void complete();
    bool takeLog();           // one log from the hero; false when he has none
    std::string siteName() const;  // empty when the site's progress is not saved
    void showRemaining();          // on the pad's label
    float displayHp(float* maxHp) const;

    eng::Handle<eng::Animator> animator_;
    std::string savedSite_;  // the name this site's paid logs were saved under
};

} // namespace Sylvark
