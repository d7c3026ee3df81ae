#pragma once
// Plays the home loop through the joystick only: the pilot looks at the scene, decides where
// the hero should walk, and injects gamepad stick reports (the joystick turns them into move
// reports, as with a real pad). Guide pages are closed by a pointer click on their button.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Button;
}
} // namespace eng

namespace hometest {

class HomePilot {
public:
    explicit HomePilot(eng::Scene& scene) : scene_(scene) {}
    // One decision per frame; call before stepping the frame.
    // Goal: gather until `logsWanted`, then walk onto pad `padIndex` and wait there.
    // A raid (or any monster) first: walk at the nearest live monster.
    void steer(int logsWanted, int padIndex);
    // One step against the nearest live monster; false when none is about.
    bool defend();
    // Clicks the close button of any guide page on screen; true if one was clicked.
    bool closeGuidePage();
    // Clicks PLAY on the title screen (nothing moves the hero before); true if it was up.
    static bool pressPlay();
    // A pointer press and release on the centre of a button on screen.
    static bool click(const eng::ui::Button* button);
    const std::string& phase() const { return phase_; }
    // Walk over the log pieces left lying before the next tree, as a player picks up what he
    // sees (a chop from beyond their reach stops them where they fell). Off by default: the
    // scenarios play the plain harvest their timings were set with.
    bool gatherPieces = false;

private:
    void stick(eng::Vec2 v);
    // Walks at the nearest log piece lying within kGatherRadius; false when there is none.
    bool gather(const eng::Vec3& pos);
    static constexpr float kGatherRadius = 12.0f;
    eng::Scene& scene_;
    std::string phase_ = "start";
    bool building_ = false;  // carrying logs to the site, until they are spent
    eng::Handle<eng::GameObject> tree_;
    float stuck_ = 0.0f;
    float inReach_ = 0.0f;  // seconds standing at the current tree
    std::vector<eng::Handle<eng::GameObject>> skipped_;
    eng::Vec3 lastPos_{0.0f};
    eng::Handle<eng::GameObject> piece_;  // the lying piece walked at
    float lookForPieces_ = 0.0f;          // seconds to the next look round
    float closestToPiece_ = 0.0f, pieceStuck_ = 0.0f;
    std::vector<eng::Vec3> unreachable_;  // where pieces lie that he gave up on
};

} // namespace hometest
