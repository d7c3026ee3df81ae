#pragma once
// Portals the hero walks into: the home portal (type 1) sends him into the stored level after
// he has stood on it for a while; inside a won level the return portal (type 2) brings him
// home and the next-level portal (type 3) straight into the following level.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class TextMesh;
}

namespace Sylvark {

class Portal : public eng::Component {
public:
    static constexpr int kHome = 1;
    static constexpr int kReturn = 2;
    static constexpr int kNextLevel = 3;
    // The highest level the portals send the hero into.
    static constexpr int kLastLevel = 30;
    static constexpr const char* kLevelPath = "Sylvark/Level/Level";

    int Type = kHome;
    float timeIndex = 2.0f;  // seconds the hero still has to stand on a home portal
    eng::Handle<eng::TextMesh> leveltxt;
    std::string LevelPath = kLevelPath;  // level N is LevelPath followed by N

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    // Creates the content of level `level` far from home and reports the level start.
    void LoadLeveScene(int level);

private:
    void heroArrives();
    void heroStays();
    void heroLeaves();
    void enterLevel();
    bool missingLabel_ = false;
};

} // namespace Sylvark
