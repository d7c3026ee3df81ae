#pragma once
// The guide pages shown as each building is finished; the game waits (time scale 0) until the
// page is closed.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace Sylvark {

class GuidePanel : public eng::Component {
public:
    // 0 keep, 1 blacksmith, 2 logging yard, 3 hospital, 4 portal door, 5 small logging yard,
    // 6 shop and tower college.
    std::vector<eng::Handle<eng::GameObject>> GuideUi;

    // The close button of a page, with the page.
    void OnClose(eng::GameObject* obj);
};

} // namespace Sylvark
