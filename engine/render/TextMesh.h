#pragma once
// Text in the world: a line (or lines) of text drawn at the object's position, turned to face the
// camera so it always reads the right way round, scaled by the object's scale.
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace eng {

class TextMesh : public Component {
public:
    ~TextMesh() override;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color color{1.0f};
    // World height of one line of text in metres (before the object's scale).
    float characterSize = 0.5f;
    // Pixel size the text is rasterised at (sharpness, not size in the world).
    int fontSize = 48;
    // Which point of the text block sits at the object's position.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // How lines of different lengths line up with each other.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    // Turn to face the camera (on by default); off keeps the object's own rotation.
    bool faceCamera = true;
    // Drawn over the scene, never hidden behind it (labels that must stay readable).
    bool alwaysOnTop = false;

    // The rasterised text (made on first use after a change); null when empty or without a font.
    const std::shared_ptr<Texture>& texture();
    // World size of the text block at scale 1 (needs the font; 0 when unavailable).
    Vec2 worldSize();

    void onEnable() override;
    void onDisable() override;

private:
    std::string text_;
    std::shared_ptr<Texture> texture_;
    std::string cachedText_;
    int cachedSize_ = -1;
    TextAnchor cachedAlignment_ = TextAnchor::MiddleCenter;
    bool cachedRich_ = true;

private:
    friend class Registry<TextMesh>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng
