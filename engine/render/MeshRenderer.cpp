/*
 * Keeps a renderer in its scene's Registry while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Registry.h"

namespace eng {

MeshRenderer::MeshRenderer(PrimitiveType type, const Color& color) : mesh_(Mesh::primitive(type)) {
    material_.color = color;
}
MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, const Color& color) : mesh_(std::move(mesh)) {
    material_.color = color;
}
// The list holds raw pointers, so none may outlive its object; after onDisable this finds no list
// and does nothing.
MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::remove(this); }
void MeshRenderer::onEnable() { Registry<MeshRenderer>::of(scene()).add(this); }
void MeshRenderer::onDisable() { Registry<MeshRenderer>::remove(this); }

} // namespace eng
