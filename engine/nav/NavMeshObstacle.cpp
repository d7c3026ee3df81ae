/*
 * Registers the obstacle with its scene's NavMesh on enable and removes it on disable, or on
 * destruction if still registered.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

namespace eng {

NavMeshObstacle::~NavMeshObstacle() {
    if (nav_ && registered_) nav_->removeObstacle(*this);
}

void NavMeshObstacle::onEnable() { NavMesh::of(scene()).addObstacle(*this); }

void NavMeshObstacle::onDisable() {
    if (nav_ && registered_) nav_->removeObstacle(*this);
}

} // namespace eng
