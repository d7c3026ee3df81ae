#pragma once
// A bot that plays like someone new to the game: it looks at the screen only every so often
// (and so reacts late), walks straight to what the screen points at (the guide arrows, the
// glowing pad), chops at a human pace, fights only skeletons it can see, runs from a bomb only
// once it has seen it glow for a while, closes every card and ad as soon as it can, and never
// opens a building's panel on purpose. It acts through the same hands as the careful bot.
#include "app/autoplay/Hands.h"
#include "app/autoplay/Sight.h"

#include <optional>
#include <string>

namespace autoplay {

class Novice {
public:
    static constexpr double kReaction = 0.45;    // seconds between two looks at the screen
    static constexpr double kBombNotice = 0.5;   // a bomb glows this long before it is fled
    static constexpr int kChopBeats = 3;         // of three looks at a tree, one is spent chopping

    // `now` is game time in seconds.
    void think(const Sight& s, double now);
    const std::string& goal() const { return goal_; }

private:
    bool answerScreen(const Sight& s);
    bool fight(const Sight& s, double now);
    void follow(const Sight& s);
    void chop(const Sight& s);

    Hands hands_;
    std::string goal_ = "start";
    double nextLook_ = 0.0;
    double litSince_ = -1.0;
    int beat_ = 0;
    int clickWait_ = 0;
    eng::Vec3 lastPos_{0.0f};
    int stuckLooks_ = 0;
};

} // namespace autoplay
