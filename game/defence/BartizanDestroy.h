#pragma once
// On a fallen tower's ruin: once a level has been won the tower's slot object, ruin and all,
// is hidden.
#include "engine/core/Component.h"

namespace eng {
class Scene;
}

namespace Sylvark {

class BartizanDestroy : public eng::Component {
public:
    void update() override;
    // Hides every ruin's slot object now (the level run calls it on a win).
    static void ClearRuins(eng::Scene& scene);

private:
    void clear();
};

} // namespace Sylvark
