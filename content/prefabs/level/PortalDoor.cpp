// A level's exit portals.
#include "content/prefabs/level/LevelContent.h"

#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"

#include "game/flow/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace content::level {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

GameObject* buildExitPortal(eng::Scene& s, eng::Transform* parent, int type, const Vec3& at) {
    // Decides only the looks and names: a type other than kReturn is dressed as the next-level
    // portal, while `type` itself goes on unchanged to the portal volume.
    const bool home = type == Sylvark::Portal::kReturn;
    GameObject* holder = s.createObject(home ? "ReturnPortal" : "NextLevelPortal", parent);
    holder->transform().setLocalPosition(at);
    const eng::Color frame = home ? palette::stone : palette::stoneDark;
    const eng::Color glow = home ? eng::rgb(0x6FC3E8) : palette::portal;
    // The pieces overlap so that no gaps show: the posts run from 0.2 to 4.2, into the base that
    // ends at 0.3 and the lintel that starts at 4.0. The opening between them is 2.3 wide.
    auto arch = merge({
        {Mesh::box(Vec3(3.6f, 0.3f, 1.8f)), Vec3(0, 0.15f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(0.7f, 4.0f, 0.9f)), Vec3(-1.5f, 2.2f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(0.7f, 4.0f, 0.9f)), Vec3(1.5f, 2.2f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(3.8f, 0.8f, 1.0f)), Vec3(0, 4.4f, 0), Vec3(0), Vec3(1), frame},
        {Mesh::box(Vec3(0.5f, 0.5f, 0.2f)), Vec3(0, 4.4f, -0.55f), Vec3(0, 0, 45), Vec3(1), glow},
    });
    meshObject(s, "Arch", &holder->transform(), arch);
    // Arch, volume and label all hang under the holder, so activating the holder alone switches
    // the whole portal on.
    buildPortalVolume(s, &holder->transform(), type, glow);
    buildPortalLabel(s, &holder->transform(), home ? "Home" : "Next level", 5.6f, palette::cream);
    holder->setActive(false);
    return holder;
}

} // namespace content::level
