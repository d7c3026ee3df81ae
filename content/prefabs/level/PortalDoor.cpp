// The portals: the home portal inside the built portal door, and a level's exit portals.
#include "content/prefabs/level/LevelContent.h"

#include "content/prefabs/wood/WoodModels.h"

#include "game/flow/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace content::level {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

// The glowing surface the hero walks into, a trigger on the layer the target rays ignore.
GameObject* portalVolume(eng::Scene& s, eng::Transform* parent, int type, const eng::Color& glow) {
    GameObject* p = s.createObject("Portal", parent);
    p->setLayer(kIgnoreRaysLayer);
    auto* surface = p->addComponent<eng::MeshRenderer>(
        merge({{Mesh::box(Vec3(2.2f, 3.5f, 0.1f)), Vec3(0, 2.05f, 0), Vec3(0), Vec3(1), glow},
               {Mesh::sphere(0.5f, 10, 6), Vec3(0, 2.05f, 0), Vec3(0), Vec3(1.9f, 2.9f, 0.2f), glow * 1.25f}}),
        eng::colors::white);
    surface->material().unlit = true;
    p->addComponent<eng::BoxCollider>(Vec3(2.2f, 3.0f, 1.6f), Vec3(0, 1.5f, 0))->setTrigger(true);
    p->addComponent<Sylvark::Portal>()->Type = type;
    return p;
}

eng::TextMesh* label(eng::Scene& s, eng::Transform* parent, const char* text, float y, const eng::Color& c) {
    GameObject* g = s.createObject("Label", parent);
    g->setLayer(kIgnoreRaysLayer);
    g->transform().setLocalPosition(Vec3(0, y, 0));
    auto* t = g->addComponent<eng::TextMesh>();
    t->setText(text);
    t->characterSize = 0.9f;
    t->color = c;
    t->alwaysOnTop = true;
    return t;
}

} // namespace

void addHomePortal(eng::Scene& s, GameObject& door) {
    GameObject* p = portalVolume(s, &door.transform(), Sylvark::Portal::kHome, palette::portal);
    p->getComponent<Sylvark::Portal>()->leveltxt = label(s, &door.transform(), "1", 6.0f, palette::gold);
}

GameObject* buildExitPortal(eng::Scene& s, eng::Transform* parent, int type, const Vec3& at) {
    const bool home = type == Sylvark::Portal::kReturn;
    GameObject* holder = s.createObject(home ? "ReturnPortal" : "NextLevelPortal", parent);
    holder->transform().setLocalPosition(at);
    const eng::Color frame = home ? palette::stone : palette::stoneDark;
    const eng::Color glow = home ? eng::rgb(0x6FC3E8) : palette::portal;
    auto arch = merge({
        {Mesh::box(Vec3(3.6f, 0.3f, 1.8f)), Vec3(0, 0.15f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(0.7f, 4.0f, 0.9f)), Vec3(-1.5f, 2.2f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(0.7f, 4.0f, 0.9f)), Vec3(1.5f, 2.2f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(3.8f, 0.8f, 1.0f)), Vec3(0, 4.4f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(0.5f, 0.5f, 0.2f)), Vec3(0, 4.4f, -0.55f), Vec3(0, 0, 45), Vec3(1), glow},
    });
    meshObject(s, "Arch", &holder->transform(), arch);
    portalVolume(s, &holder->transform(), type, glow);
    label(s, &holder->transform(), home ? "Home" : "Next level", 5.6f, palette::cream);
    holder->setActive(false);
    return holder;
}

} // namespace content::level
