#pragma once
// What the bot sees this frame, gathered the way a player reads the screen: where the hero,
// trees, log pieces, pads, buildings and monsters stand, the counters the HUD shows and the
// buttons on screen with their labels. Nothing here writes to the game.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace autoplay {

// A building the hero walks into to use; the values name what the bot goes there for.
enum class Place { Keep, Yard, SmallYard, Shop, Blacksmith, Hospital, College, Portal };

struct Pad {
    eng::Vec3 position{0.0f};
    int type = 0;          // the building it raises
    bool homeSlot = false; // a watchtower slot of the base
    int logsNeeded = 0;    // what its label shows
};

struct Building {
    Place place;
    eng::Vec3 position{0.0f};
};

// A living skeleton as the player tells it apart: by its gear, and a bomb glowing red.
struct Monster {
    enum class Kind { Melee, Ranged, Bomber, BackStab };
    eng::Vec3 position{0.0f};
    Kind kind = Kind::Melee;
    bool lit = false;  // a bomber whose fuse burns: it blows up where it stands
    bool onScreen = true;  // within the view
};

struct ScreenButton {
    std::string label;    // every text on the button, in order, joined by spaces
    std::string context;  // every text of the panel row or card it sits on
    eng::Vec2 centre{0.0f};
    bool interactable = true;
};

struct Sight {
    bool heroPresent = false;
    eng::Vec3 hero{0.0f};
    float heroHp = 0.0f, heroMaxHp = 0.0f;
    // Where the hero goes on the ground (x, z) for a stick pushed right and pushed up: the
    // view turns the stick the way the camera looks.
    eng::Vec2 stickRight{1.0f, 0.0f}, stickUp{0.0f, 1.0f};
    bool frozen = false;            // the game is paused (a guide page)

    int logs = 0, gold = 0, stage = 0, keepLevel = 0, level = 0;
    bool inLevel = false;  // a level run is on (the HUD's level bar, the arena around)
    int levelLogs = 0;     // logs gathered in this run, what the log label shows then

    std::vector<eng::Vec3> trees;     // standing trees that can be chopped
    std::vector<eng::Vec3> pieces;    // log pieces and drops lying about
    std::vector<eng::Vec3> forged;    // a new weapon or shield waiting at the blacksmith
    std::vector<Pad> pads;            // open pads
    std::vector<eng::Vec3> sites;     // unfinished construction sites
    std::vector<Building> buildings;  // finished buildings that open a panel
    std::vector<Monster> monsters;    // living monsters
    int towers = 0, projectiles = 0;  // in a level run: watchtowers standing, arrows and shells in flight
    std::vector<eng::Vec3> lifes;     // life pickups
    struct Gate {
        int type;  // 1 home portal, 2 the way home, 3 the next level
        eng::Vec3 position;
        eng::Vec2 through;  // the ground direction (x, z) one walks through it
    };
    std::vector<Gate> portals;
    std::vector<ScreenButton> buttons;
    // Where the screen points the player: the guide arrows' goal, else the glowing pad.
    std::optional<eng::Vec3> pointedAt;

    // The first visible button whose label contains `text` (and whose context contains `within`).
    const ScreenButton* button(std::string_view text, std::string_view within = {}) const;
    const Building* building(Place p) const;
    const Gate* portal(int type) const;
};

Sight look(const eng::Scene& scene);

} // namespace autoplay
