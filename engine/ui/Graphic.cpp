/*
 * Takes screen pixels back into a UI object's own frame and compares them with its rectangle
 * there, so rotated or scaled objects are tested in their true shape.
 */
#include "engine/ui/Graphic.h"

namespace eng::ui {

bool UiFrame::toLocalPoint(Vec2 screen, Vec2& local) const {
    // Only the 2D part matters: x, y columns and translation.
    glm::mat3 m(Vec3(toScreen[0].x, toScreen[0].y, 0.0f), Vec3(toScreen[1].x, toScreen[1].y, 0.0f),
                Vec3(toScreen[3].x, toScreen[3].y, 1.0f));
    float det = glm::determinant(m);
    // Zero scale leaves the matrix without an inverse, so this returns early and `local` stays
    // unwritten.
    if (std::fabs(det) < 1e-9f) return false;
    Vec3 p = glm::inverse(m) * Vec3(screen, 1.0f);
    local = Vec2(p);
    return true;
}

bool UiFrame::contains(Vec2 screen) const {
    Vec2 l;
    if (!toLocalPoint(screen, l)) return false;
    return l.x >= rectMin.x && l.x <= rectMax.x && l.y >= rectMin.y && l.y <= rectMax.y;
}

bool Graphic::hit(const UiFrame& frame, Vec2 local) const {
    return local.x >= frame.rectMin.x && local.x <= frame.rectMax.x && local.y >= frame.rectMin.y &&
           local.y <= frame.rectMax.y;
}

} // namespace eng::ui
