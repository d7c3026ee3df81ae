#pragma once
// A building the hero walks into to open its panel: touching its solid collider shows the
// panel, walking away hides it again.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class PanelDoor : public eng::Component {
public:
    void onCollisionEnter(const eng::Collision& c) override;
    void onCollisionExit(const eng::Collision& c) override;

protected:
    // The panel of the interface manager this building opens; null when the scene has none.
    virtual eng::GameObject* panel() const = 0;
    virtual bool mayOpen() const { return true; }
    virtual void opened(eng::GameObject& panel) {}
    virtual void entered() {}  // the hero walked in, before the panel shows
    virtual void closed() {}
    // Shows or hides the panel; a missing panel is reported once.
    void showPanel(bool shown);

private:
    bool warned_ = false;
};

} // namespace Sylvark
