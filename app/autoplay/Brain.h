#pragma once
// The bot's decisions, one per frame, from what it sees: answer what is on screen (the play
// button, guide pages, ads), keep the hero alive, raise the next building, use the finished
// ones through their panels, and otherwise chop and gather.
#include "app/autoplay/Hands.h"
#include "app/autoplay/Sight.h"

#include <array>
#include <optional>
#include <string>

namespace autoplay {

class Brain {
public:
    // `now` is game time in seconds (the bot has no clock of its own).
    void think(const Sight& s, double now);
    const std::string& goal() const { return goal_; }

private:
    bool answerScreen(const Sight& s);
    bool keepAlive(const Sight& s, double now);
    bool flee(const Sight& s);
    bool visit(const Sight& s, double now);
    bool usePanel(const Sight& s, Place p);
    bool build(const Sight& s, double now);
    bool planVisit(const Sight& s, double now);
    void gather(const Sight& s, double now);
    bool enterLevel(const Sight& s, double now);
    void playLevel(const Sight& s, double now);
    bool raiseTower(const Sight& s, double now);
    // Walks towards `goal`, side-stepping when the hero has stopped moving; false on arrival.
    bool go(const Sight& s, eng::Vec3 goal, float near, double now);
    void stepInto(const Sight& s, const Sight::Gate& gate, double now);
    int reserveLogs(const Sight& s) const;

    Hands hands_;
    std::string goal_ = "start";
    int clickWait_ = 0;  // frames until the next click, so the screen can answer the last one

    std::optional<Place> visiting_;
    double visitSince_ = 0.0, panelSince_ = -1.0;
    std::array<double, 8> lastVisit_{-1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9};
    eng::Vec3 leaveFrom_{0.0f};
    double leaveUntil_ = -1.0;

    eng::Vec3 shunned_{0.0f};
    double shunUntil_ = -1.0, closeSince_ = -1.0;

    bool wasInLevel_ = false;
    double homeSince_ = 0.0;
    int lastTried_ = 0, tries_ = 0;  // the level last entered and how many times in a row
    int towerPrice_ = 20, towersBought_ = 0;
    eng::Vec3 padAt_{0.0f}, padShunned_{0.0f};
    double padSince_ = 0.0, padShunUntil_ = -1.0;
    int keepPrice_ = 1;  // logs the keep's next upgrade takes, as its panel last showed

    std::optional<eng::Vec3> tree_;
    double treeSince_ = 0.0;
    double forgedSince_ = -1.0, forgedIgnoredUntil_ = -1.0;

    eng::Vec3 lastPos_{0.0f};
    double movedAt_ = 0.0, sidestepUntil_ = -1.0;
    int sidestepSide_ = 1;
};

} // namespace autoplay
