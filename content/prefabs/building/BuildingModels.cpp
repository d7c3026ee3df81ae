/*
 * Assembles the home base's buildings, portals and pads from coloured primitives merged into
 * single meshes. buildBuilding() chooses a mesh and collider footprint by type, creates the
 * object, and then hands it to addBuildingParts() for its working components; the two tower types
 * leave early through the watchtower builder. Fixed models are cached in function-local statics
 * and shared as const meshes, while the yard is copied on each call because it comes in two
 * scales. buildPad() makes the trigger area a building is ordered from and wires its cost label,
 * log icon and cue to the components that use them.
 */
#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/defence/TowerModels.h"

#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/building/Foundation.h"
#include "game/config/DataAssets.h"
#include "game/building/PadHint.h"
#include "game/flow/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace content {

using eng::Mesh;
using eng::Vec3;
namespace pl = palette;

int buildCost(int type) { return Sylvark::DataAssets::BuildCost(type); }

namespace {

// Size goes into the primitive itself, so the part's own scale stays 1. Primitives are centred on
// their origin: a box 0.5 high that should rest on the ground is placed at y = 0.25.
Part box(Vec3 size, Vec3 at, eng::Color c, Vec3 euler = Vec3(0)) { return {Mesh::box(size), at, euler, Vec3(1), c}; }
Part cyl(float r, float h, Vec3 at, eng::Color c, Vec3 euler = Vec3(0), int seg = 8) {
    return {Mesh::cylinder(r, h, seg), at, euler, Vec3(1), c};
}
Part cone(float r, float h, Vec3 at, eng::Color c, int seg = 8) { return {Mesh::cone(r, h, seg), at, Vec3(0), Vec3(1), c}; }
// A pitched roof over a w x d footprint at height y.
Part roofPart(float w, float d, float y, eng::Color c) {
    // A four-sided cone turned by 45 degrees is a pyramid whose base edges run along x and z. Its
    // radius of 0.5 gives a base side of about 0.707, so the factor 1.45 leaves a slight overhang:
    // the keep's 4.2 becomes about 4.3. y is the middle of the 1.6 high roof, not its foot; the
    // keep passes 4.5 to rest the roof on walls that end at 3.7.
    return {Mesh::cone(0.5f, 1.0f, 4), Vec3(0, y, 0), Vec3(0, 45, 0), Vec3(w * 1.45f, 1.6f, d * 1.45f), c};
}

} // namespace

// The front is -z, as on the other models here: the door is centred at z = -2.12 and stands out
// 0.12 from the wall face at -2.1. buildBuilding() does not use this mesh directly; keepParts()
// puts it into each of the keep's level models.
std::shared_ptr<const Mesh> keepMesh() {
    static const auto m = merge({
        box(Vec3(5.2f, 0.5f, 5.2f), Vec3(0, 0.25f, 0), pl::stoneDark),
        box(Vec3(4.2f, 3.2f, 4.2f), Vec3(0, 2.1f, 0), pl::stone),
        box(Vec3(1.2f, 1.8f, 0.2f), Vec3(0, 1.4f, -2.12f), pl::plankDark),
        cyl(0.8f, 5.2f, Vec3(-2.1f, 2.6f, -2.1f), pl::stone), cyl(0.8f, 5.2f, Vec3(2.1f, 2.6f, -2.1f), pl::stone),
        cyl(0.8f, 5.2f, Vec3(-2.1f, 2.6f, 2.1f), pl::stone), cyl(0.8f, 5.2f, Vec3(2.1f, 2.6f, 2.1f), pl::stone),
        cone(1.0f, 1.5f, Vec3(-2.1f, 5.95f, -2.1f), pl::roof), cone(1.0f, 1.5f, Vec3(2.1f, 5.95f, -2.1f), pl::roof),
        cone(1.0f, 1.5f, Vec3(-2.1f, 5.95f, 2.1f), pl::roof), cone(1.0f, 1.5f, Vec3(2.1f, 5.95f, 2.1f), pl::roof),
        roofPart(4.2f, 4.2f, 4.5f, pl::roofDark),
        box(Vec3(0.08f, 1.2f, 0.08f), Vec3(0, 6.6f, 0), pl::plankDark),
        box(Vec3(0.7f, 0.45f, 0.04f), Vec3(0.35f, 6.95f, 0), pl::gold),
    });
    return m;
}

namespace {

// Returns a new mesh on each call, since the vertices are changed after merging and a shared copy
// would carry one yard's scale into the next. The scale has to match the one addBuildingParts()
// passes to yardParts(), or the saw, log slots and label drift away from the model.
std::shared_ptr<const Mesh> yardMesh(float s) {
    auto m = std::make_shared<Mesh>(*merge({
        box(Vec3(5.0f, 0.2f, 3.6f), Vec3(0, 0.1f, 0), pl::dirt),
        cyl(0.14f, 2.4f, Vec3(-2.2f, 1.2f, -1.5f), pl::plankDark), cyl(0.14f, 2.4f, Vec3(2.2f, 1.2f, -1.5f), pl::plankDark),
        cyl(0.14f, 2.4f, Vec3(-2.2f, 1.2f, 1.5f), pl::plankDark), cyl(0.14f, 2.4f, Vec3(2.2f, 1.2f, 1.5f), pl::plankDark),
        {Mesh::cone(0.5f, 1.0f, 4), Vec3(0, 2.4f, 0), Vec3(0, 45, 0), Vec3(7.0f, 1.2f, 5.2f), pl::roof},
        cyl(0.2f, 1.6f, Vec3(-0.8f, 0.4f, 0.6f), pl::logSide, Vec3(0, 0, 90)),
        cyl(0.2f, 1.6f, Vec3(-0.8f, 0.4f, 0.15f), pl::logSide * 0.92f, Vec3(0, 0, 90)),
        cyl(0.2f, 1.6f, Vec3(-0.8f, 0.75f, 0.38f), pl::logSide * 1.06f, Vec3(0, 0, 90)),
        box(Vec3(1.2f, 0.8f, 0.8f), Vec3(1.2f, 0.5f, 0), pl::plank),
        cyl(0.45f, 0.05f, Vec3(1.2f, 1.1f, 0), pl::iron, Vec3(90, 0, 0), 12),
    }));
    // Scaling is the same on all axes about the ground-level origin, so normals stay valid and the
    // yard keeps its foot at y = 0.
    for (auto& v : m->vertices) v.position *= s;
    return m;
}

// The counter reaches from z = -1.6 to -1.0, in front of the body's face at -1.0, and the gold
// goods stand on it: their feet are at or just above its top of 1.2.
std::shared_ptr<const Mesh> shopMesh() {
    static const auto m = merge({
        box(Vec3(4.0f, 0.3f, 3.0f), Vec3(0, 0.15f, 0), pl::plankDark),
        box(Vec3(3.6f, 2.2f, 2.4f), Vec3(0, 1.4f, 0.2f), pl::plank),
        box(Vec3(3.8f, 0.9f, 0.6f), Vec3(0, 0.75f, -1.3f), pl::plankDark),
        box(Vec3(4.2f, 0.12f, 1.6f), Vec3(0, 2.3f, -1.4f), pl::gold, Vec3(-18, 0, 0)),
        box(Vec3(4.2f, 0.13f, 0.5f), Vec3(0, 2.32f, -1.2f), pl::cream, Vec3(-18, 0, 0)),
        roofPart(3.6f, 2.4f, 2.5f, pl::roof),
        cyl(0.35f, 0.5f, Vec3(-1.0f, 1.45f, -1.3f), pl::gold), cyl(0.25f, 0.35f, Vec3(0.9f, 1.4f, -1.3f), pl::gold),
    });
    return m;
}

// The iron block at (-0.8, 0.75, -1.8) is where smithParts() aims its BirthPos, a little above the
// block's top of 1.0. Moving the block means moving that point and the smith too. The orange panel
// starts 0.005 in front of the wall face at z = -1.3, which keeps the two surfaces from
// flickering.
std::shared_ptr<const Mesh> smithMesh() {
    static const auto m = merge({
        box(Vec3(4.4f, 0.3f, 3.6f), Vec3(0, 0.15f, 0), pl::stoneDark),
        box(Vec3(3.8f, 2.4f, 3.0f), Vec3(0, 1.5f, 0.2f), pl::stone),
        roofPart(3.8f, 3.0f, 2.7f, pl::roofDark),
        box(Vec3(0.8f, 3.6f, 0.8f), Vec3(1.3f, 3.0f, 0.9f), pl::stoneDark),
        box(Vec3(0.9f, 0.5f, 0.5f), Vec3(-0.8f, 0.75f, -1.8f), pl::iron),
        box(Vec3(0.5f, 0.4f, 0.4f), Vec3(-0.8f, 0.3f, -1.8f), pl::plankDark),
        box(Vec3(0.9f, 0.7f, 0.05f), Vec3(0.6f, 1.2f, -1.33f), eng::rgb(0xF28A2E)),
    });
    return m;
}

// The pieces are stacked end to end: slab to 0.3, shaft to 4.7, rim to 5.1, cone to 7.7. A change
// in one height has to be carried through the pieces above it, and to the animated crystal that
// collegeParts() hangs at 8.8.
std::shared_ptr<const Mesh> collegeMesh() {
    static const auto m = merge({
        box(Vec3(4.0f, 0.3f, 4.0f), Vec3(0, 0.15f, 0), pl::stoneDark),
        cyl(1.6f, 4.4f, Vec3(0, 2.5f, 0), pl::stone, Vec3(0), 10),
        box(Vec3(1.0f, 1.6f, 0.3f), Vec3(0, 1.1f, -1.55f), pl::plankDark),
        cyl(1.85f, 0.4f, Vec3(0, 4.9f, 0), pl::stoneDark, Vec3(0), 10),
        cone(2.0f, 2.6f, Vec3(0, 6.4f, 0), pl::portal, 10),
        box(Vec3(0.3f, 0.3f, 0.3f), Vec3(0, 7.9f, 0), pl::gold, Vec3(45, 45, 0)),
    });
    return m;
}

// The two bars of the cross overlap at the same depth, which does not show because they share one
// colour.
std::shared_ptr<const Mesh> hospitalMesh() {
    static const auto m = merge({
        box(Vec3(4.6f, 0.3f, 3.6f), Vec3(0, 0.15f, 0), pl::stoneDark),
        box(Vec3(4.0f, 2.4f, 3.0f), Vec3(0, 1.5f, 0.1f), pl::cream),
        roofPart(4.0f, 3.0f, 2.7f, pl::roof),
        box(Vec3(1.0f, 0.3f, 0.06f), Vec3(0, 2.0f, -1.43f), pl::heal),
        box(Vec3(0.3f, 1.0f, 0.06f), Vec3(0, 2.0f, -1.43f), pl::heal),
        box(Vec3(1.0f, 1.4f, 0.1f), Vec3(0, 0.95f, -1.42f), pl::plankDark),
    });
    return m;
}

// The posts' inner faces are at x = -1.15 and 1.15, so the 2.3 wide panel exactly fills the
// opening. The portal volume and its trigger are sized to this arch.
std::shared_ptr<const Mesh> doorMesh() {
    static const auto m = merge({
        box(Vec3(4.4f, 0.3f, 2.0f), Vec3(0, 0.15f, 0), pl::stoneDark),
        box(Vec3(0.9f, 4.0f, 1.0f), Vec3(-1.6f, 2.2f, 0), pl::stone), box(Vec3(0.9f, 4.0f, 1.0f), Vec3(1.6f, 2.2f, 0), pl::stone),
        box(Vec3(4.2f, 0.9f, 1.1f), Vec3(0, 4.6f, 0), pl::stone),
        box(Vec3(2.3f, 3.7f, 0.15f), Vec3(0, 2.15f, 0), pl::portal),
        box(Vec3(0.5f, 0.5f, 0.2f), Vec3(0, 4.6f, -0.6f), pl::gold, Vec3(0, 0, 45)),
    });
    return m;
}

} // namespace

// The glowing surface the hero walks into, a trigger on the layer the target rays ignore.
eng::GameObject* buildPortalVolume(eng::Scene& s, eng::Transform* parent, int type, const eng::Color& glow) {
    // The mesh is merged anew for each portal because the glow colour is baked into it. The
    // flattened sphere is 0.2 thick at its middle, enough to bulge past both the 0.1 surface and
    // the home door's 0.15 panel.
    eng::GameObject* p = s.createObject("Portal", parent);
    p->setLayer(kIgnoreRaysLayer);
    auto* surface = p->addComponent<eng::MeshRenderer>(
        merge({{eng::Mesh::box(eng::Vec3(2.2f, 3.5f, 0.1f)), eng::Vec3(0, 2.05f, 0), eng::Vec3(0), eng::Vec3(1), glow},
               {eng::Mesh::sphere(0.5f, 10, 6), eng::Vec3(0, 2.05f, 0), eng::Vec3(0), eng::Vec3(1.9f, 2.9f, 0.2f), glow * 1.25f}}),
        eng::colors::white);
    // Unlit, so the glow keeps its full colour in shade.
    surface->material().unlit = true;
    // Reaches 0.8 to either side of the surface and from the ground to y = 3. As a trigger it
    // reports the hero without blocking him.
    p->addComponent<eng::BoxCollider>(eng::Vec3(2.2f, 3.0f, 1.6f), eng::Vec3(0, 1.5f, 0))->setTrigger(true);
    p->addComponent<Sylvark::Portal>()->Type = type;
    return p;
}

eng::TextMesh* buildPortalLabel(eng::Scene& s, eng::Transform* parent, const char* text, float y, const eng::Color& c) {
    eng::GameObject* g = s.createObject("Label", parent);
    g->setLayer(kIgnoreRaysLayer);
    g->transform().setLocalPosition(eng::Vec3(0, y, 0));
    auto* t = g->addComponent<eng::TextMesh>();
    t->setText(text);
    t->characterSize = 0.9f;
    t->color = c;
    t->alwaysOnTop = true;
    return t;
}

// Types 0 and 1 return at once, so nothing after the switch applies to them. Type 2 leaves mesh
// null on purpose: its visible models come from keepParts(), one for each level. An unlisted type
// becomes a 2 unit plank cube with the default footprint and name.
eng::GameObject* buildBuilding(eng::Scene& s, eng::Transform* parent, int type) {
    std::shared_ptr<const Mesh> mesh;
    Vec3 footprint(4.0f, 3.0f, 4.0f);
    const char* name = "Building";
    switch (type) {
    case 0: case 1: return content::defence::buildWatchtower(s, parent, type);
    case 2: footprint = Vec3(5.2f, 5.0f, 5.2f); name = "Keep"; break;
    case 3: mesh = yardMesh(1.0f); footprint = Vec3(5.0f, 2.4f, 3.6f); name = "LoggingField"; break;
    case 4: mesh = shopMesh(); footprint = Vec3(4.0f, 2.6f, 3.0f); name = "Shop"; break;
    case 5: mesh = smithMesh(); footprint = Vec3(4.4f, 2.8f, 3.6f); name = "Blacksmith"; break;
    case 6: mesh = doorMesh(); footprint = Vec3(4.4f, 5.0f, 1.2f); name = "Door"; break;
    case 7: mesh = hospitalMesh(); footprint = Vec3(4.6f, 2.8f, 3.6f); name = "Hospital"; break;
    // The footprint is the main yard's at 0.7, rounded up: 3.5 x 1.68 x 2.52 becomes 3.5 x 1.8 x
    // 2.6.
    case 8: mesh = yardMesh(0.7f); footprint = Vec3(3.5f, 1.8f, 2.6f); name = "Small_LoggingField"; break;
    case 9: mesh = collegeMesh(); footprint = Vec3(3.4f, 5.0f, 3.4f); name = "TowerCollege"; break;
    default: mesh = merge({box(Vec3(2.0f), Vec3(0, 1, 0), pl::plank)}); break;
    }
    eng::GameObject* g = s.createObject(name, parent);
    if (mesh) g->addComponent<eng::MeshRenderer>(std::move(mesh), eng::colors::white);
    // The portal door lets the hero walk into its arch.
    if (type != 6) g->addComponent<eng::BoxCollider>(footprint, Vec3(0, footprint.y * 0.5f, 0));
    else {
        // The home portal: the glowing arch the hero walks into, the stored level above it.
        eng::GameObject* p = buildPortalVolume(s, &g->transform(), Sylvark::Portal::kHome, pl::portal);
        // On the lintel's face rather than above it: the follow camera keeps the lintel in view
        // while the hero stands at the arch, and the longest text ("Campaign won") stays whole
        // on a screen held upright too.
        eng::TextMesh* label = buildPortalLabel(s, &g->transform(), "1", 4.6f, pl::gold);
        // The lintel's front face is at z = -0.55 and its gold diamond reaches -0.7, so -0.8 puts
        // the text in front of both.
        label->transform().setLocalPosition(Vec3(0, 4.6f, -0.8f));
        label->characterSize = 0.45f;  // no wider than the lintel
        // Linked only now because the label does not exist yet when buildPortalVolume() adds the
        // Portal.
        p->getComponent<Sylvark::Portal>()->leveltxt = label;
    }
    // Runs last, once the object has its name, renderer and collider; for the door it also adds
    // the wall slots.
    addBuildingParts(s, *g, type);
    return g;
}

// Everything hangs under the pad object, so the local offsets hold wherever it is placed. The
// number shown at first is buildCost(type); Foundation gets the text through NumTxt and can change
// it from there.
eng::GameObject* buildPad(eng::Scene& s, eng::Transform* parent, int type, const Vec3& position) {
    eng::GameObject* pad = s.createObject("Foundation" + std::to_string(type), parent);
    pad->setTag("Foundation");
    pad->setLayer(kIgnoreRaysLayer);
    pad->transform().setLocalPosition(position);
    auto disc = merge({
        cyl(3.4f, 0.06f, Vec3(0, 0.03f, 0), pl::dirt, Vec3(0), 20),
        cyl(3.0f, 0.08f, Vec3(0, 0.05f, 0), eng::rgb(0xE8C170), Vec3(0), 20),
        box(Vec3(1.6f, 0.1f, 0.4f), Vec3(0, 0.1f, 0), pl::plankDark, Vec3(0, 45, 0)),
        box(Vec3(1.6f, 0.1f, 0.4f), Vec3(0, 0.1f, 0), pl::plankDark, Vec3(0, -45, 0)),
    });
    pad->addComponent<eng::MeshRenderer>(disc, eng::colors::white);
    // Spans y = 0 to 2 and 3.5 to each side, just past the drawn disc's radius of 3.4.
    pad->addComponent<eng::BoxCollider>(Vec3(kPadSize, 2.0f, kPadSize), Vec3(0, 1.0f, 0))->setTrigger(true);
    auto* f = pad->addComponent<Sylvark::Foundation>();
    f->Type = type;
    // The number is a log cost: a log is drawn to its left. The label's left edge sits at the
    // pad's centre line so the icon stays beside numbers of any length.
    eng::GameObject* label = s.createObject("NumTxt", &pad->transform());
    label->transform().setLocalPosition(Vec3(-0.3f, 1.2f, 0));
    auto* text = label->addComponent<eng::TextMesh>();
    text->setText(std::to_string(buildCost(type)));
    text->characterSize = kPadLabelSize;
    text->color = pl::cream;
    text->alwaysOnTop = true;
    text->anchor = eng::TextAnchor::MiddleLeft;
    f->NumTxt = text;
    // A child of the label, so it keeps its place beside the number when the label moves.
    eng::GameObject* icon = s.createObject("LogIcon", &label->transform());
    icon->addComponent<eng::MeshRenderer>(logMesh(), eng::colors::white);
    icon->transform().setLocalPosition(Vec3(-0.55f, 0.0f, 0.0f));
    icon->transform().setLocalEulerAngles(Vec3(0, 90, 0));
    icon->transform().setLocalScale(Vec3(2.2f));

    eng::GameObject* cue = s.createObject("BringLogs", &pad->transform());
    auto* cueText = cue->addComponent<eng::TextMesh>();
    cueText->setText("Bring logs here");
    cueText->characterSize = 0.55f;
    cueText->color = pl::gold;
    cueText->alwaysOnTop = true;
    // Starts hidden; PadHint holds the object as Cue and can show it.
    cue->setActive(false);

    // Added last because it needs the foundation, the label object and the cue built above.
    // CostLabel is the whole label object, with the log icon under it, not just the text.
    auto* hint = pad->addComponent<Sylvark::PadHint>();
    hint->Pad = f;
    hint->CostLabel = label;
    hint->Cue = cue;
    return pad;
}

} // namespace content
