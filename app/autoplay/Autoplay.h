#pragma once
// `sylvark --autoplay`: the game's own bot. It plays the runner's scene through player input
// only, one decision per frame from what it sees; when level 30 is won it prints a one-line
// summary and asks the game to quit, or, in a run bounded by a frame count (a soak), plays on
// at home until the count.
#include <string>

namespace eng {
class Scene;
}

namespace autoplay {

// How the bot plays: the careful bot that finishes the game, or a new player's first steps
// (Novice.h), which also logs the opening's milestones.
enum class Style { Careful, Novice };

// Adds the bot to the scene. Its status (goal, stage, keep, level, gold, logs, hero hit
// points, monsters alive) is what `status()` returns.
void install(eng::Scene& scene, bool playOnAfterTheWin = false, Style style = Style::Careful);
std::string status(const eng::Scene& scene);

} // namespace autoplay
