#pragma once
// Builds the navigation mesh of its scene once, in its start step: after every wake-up and
// after the start steps of the components created before it, so a scene that shows or hides
// parts of itself on start (a restored base) is walked as it stands. Install the NavMesh
// system with the scene (NavMesh::of) when placing this component.
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshSurface : public Component {
public:
    NavMeshSettings settings;
    bool built = false;  // the last build succeeded

    void start() override;
};

} // namespace eng
