#pragma once
// Layout of a UI object inside its parent's rectangle, in canvas units (pixels at UI scale 1).
// The object's local position places its pivot relative to the anchor point; its local rotation
// (about the screen normal) and scale apply around the pivot. An object under a canvas without
// a RectTransform takes its parent's rectangle, so plain grouping objects stay transparent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectTransform : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(Vec2 size, Vec2 anchor = Vec2(0.5f)) : anchorMin(anchor), anchorMax(anchor), sizeDelta(size) {}

    // Anchors in the parent's rectangle, 0..1 from its bottom-left. Apart, they stretch the size.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // The size where the anchors meet; the extra size over the anchors' span where they differ.
    Vec2 sizeDelta{100.0f, 100.0f};

    void setAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    // Fills the parent (anchors at the corners, no extra size).
    void stretch() {
        anchorMin = Vec2(0.0f);
        anchorMax = Vec2(1.0f);
        sizeDelta = Vec2(0.0f);
    }
    Vec2 sizeIn(Vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
};

} // namespace eng::ui
