/*
 * Builds the scene's mesh from settings and records whether that succeeded.
 */
#include "engine/nav/NavMeshSurface.h"

namespace eng {

void NavMeshSurface::start() { built = NavMesh::build(scene(), settings); }

} // namespace eng
