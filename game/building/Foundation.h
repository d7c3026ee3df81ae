#pragma once
// A construction pad. Stepping on a building pad (or a home watchtower slot) puts a
// construction site on it; stepping on a level tower pad opens the tower panel.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

#include <string>

namespace eng {
class TextMesh;
class Transform;
} // namespace eng

namespace Sylvark {

class Foundation : public eng::Component {
public:
    int Type = 0;
    bool IsBartizanBase = false;
    std::string BartizanBaseDir;
    eng::Transform* ParentNode = nullptr;  // where panel towers go inside a level; a scene anchor
    eng::Handle<eng::TextMesh> NumTxt;
    eng::Prefab sphere;

    // The site resource of each building type; null for unknown types.
    static const char* SitePath(int type);

    // The name the site on this pad saves its paid logs under (PlayeData::GetSiteProgress):
    // the slot name of a home slot, the type of a building pad; empty for level tower pads,
    // which are paid from the run's own logs and never saved.
    std::string SiteName() const;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void LoadArchitecture();
    // A site stands on the pad: from now on its number is what the site still needs.
    void ShowSiteNeeds(int remaining);

private:
    bool panelReported_ = false;
    // A level tower pad shows the next tower's price until a site stands on it.
    bool siteRaised_ = false;
    int shownPrice_ = -1;
};

} // namespace Sylvark
