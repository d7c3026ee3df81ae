#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D view. Its local origin is the
// screen centre, y up, in canvas units; the UI scale turns those into pixels and follows the
// window size (scale with screen size against a reference resolution) unless it is constant.
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Scene;
}

namespace eng::ui {

class Canvas : public Component {
public:
    ~Canvas() override;

    int sortingLayer = 0;  // higher draws in front
    int sortingOrder = 0;  // within a layer, higher draws in front

    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height (log-space blend)
    float constantScaleFactor = 1.0f; // when not scaling with the screen

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vec2 size() const;
    Vec2 screenSize() const;
    // Screen pixels (bottom-left origin) <-> canvas-local units (centre origin). z passes through.
    Vec3 screenToLocal(const Vec3& screen) const;
    Vec3 localToScreen(const Vec3& local) const;

    // The front-most canvas among those enabled on active objects: highest sorting layer, then
    // highest sorting order, the first found on a full tie. Null when there is none.
    static Canvas* frontMost(const Scene& scene);
    static Canvas* frontMost();  // of the current scene

    Canvas();
    // Order of creation, for ties between equal sorting values.
    unsigned long long creationIndex() const { return creationIndex_; }

    void onEnable() override;
    void onDisable() override;

private:
    unsigned long long creationIndex_;

private:
    friend class Registry<Canvas>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng::ui
