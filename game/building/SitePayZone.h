#pragma once
// The whole pad under a construction site: the hero standing anywhere on it feeds the site as
// if he touched its walls, so the scaffold rising around him never keeps him from paying.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Sylvark {

class BuildController;

class SitePayZone : public eng::Component {
public:
    eng::Handle<BuildController> Site;

    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};

} // namespace Sylvark
