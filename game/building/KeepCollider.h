#pragma once
// The zone in front of the keep: standing in it opens the keep's upgrade panel and lets the
// follow camera pull back to show the whole base.
#include "engine/core/Component.h"

namespace Sylvark {

class KeepCollider : public eng::Component {
public:
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    void show(bool shown);
    bool warned_ = false;
};

} // namespace Sylvark
