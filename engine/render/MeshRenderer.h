#pragma once
// Draws a mesh at its object's transform with one material. Many renderers of the same mesh are
// drawn in one instanced call; a material whose alpha is below 1 is drawn after the opaque ones,
// sorted back to front and blended.
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <span>

namespace eng {

struct Material {
    Color color{1.0f};
    // Lighting and fog still apply; unlit ignores both (markers, glowing bits).
    bool unlit = false;
    bool transparent() const { return color.w < 0.999f; }
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, const Color& color = Color(1.0f));
    MeshRenderer(std::shared_ptr<const Mesh> mesh, const Color& color = Color(1.0f));
    ~MeshRenderer() override;

    void setPrimitive(PrimitiveType type) { mesh_ = Mesh::primitive(type); }
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

    // This renderer's own material: changing it changes only this object.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    // Every material of the renderer (one: models with several colours merge their parts into
    // one mesh with vertex colours, so fading the material fades the whole model).
    std::span<Material> materials() { return {&material_, 1}; }
    void setColor(const Color& c) { material_.color = c; }
    const Color& color() const { return material_.color; }

    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<const Mesh> mesh_;
    Material material_;

private:
    friend class Registry<MeshRenderer>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng
