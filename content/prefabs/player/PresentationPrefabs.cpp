// The hero's hit-point display and skill bar, the audio manager with the project's sounds and
// the settings panel with its mute button.
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"

#include "game/presentation/AudioManager.h"
#include "game/presentation/SetSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/media/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;
namespace ui = eng::ui;

// A flat bar 1.2 long facing the camera's side of the world (−z), its pivot at the left end.
GameObject* barStrip(eng::Scene& s, const char* name, eng::Transform* parent, eng::Color color, float depth) {
    GameObject* g = s.createObject(name, parent);
    // The box is centred 0.6 to the right of this object, so with the object at −0.6 the bar runs
    // from −0.6 to 0.6 in its parent. Scaling the object along x moves only the right end: at 0.5
    // the bar stops at the middle.
    g->transform().setLocalPosition(Vec3(-0.6f, 0.0f, depth));
    auto mesh = merge({{Mesh::box(), Vec3(0.6f, 0, 0), Vec3(0), Vec3(1.2f, 0.14f, 0.02f), color}});
    meshObject(s, "Strip", &g->transform(), mesh);
    return g;
}

// Two pictures for the mute button: a speaker with sound waves, and the same speaker crossed.
std::shared_ptr<eng::Sprite> speaker(bool on) {
    eng::Image pic(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // A rectangle joined to a cone that opens to the right: at x = 16 the cone reaches 4
            // pixels above and below row 24, at x = 23 it reaches 11.
            const bool body = (x >= 8 && x < 16 && y >= 18 && y < 30) || (x >= 16 && x < 24 && std::abs(y - 24) <= x - 12);
            const int dx = x - 22, dy = y - 24;
            const int r2 = dx * dx + dy * dy;
            // Two rings around (22, 24), with radii 10 to 12 and 16 to 18, compared as squares so
            // no root is needed. Keeping x above 26 leaves only the arcs to the right of the cone.
            const bool wave = on && x > 26 && ((r2 >= 100 && r2 <= 144) || (r2 >= 256 && r2 <= 324));
            // Two diagonals, from (28, 16) to (44, 32) and from (28, 32) to (44, 16); the
            // tolerance of 1 makes each three pixels tall in a column.
            const bool cross = !on && x >= 28 && x <= 44 && (std::abs((x - 28) - (y - 16)) <= 1 || std::abs((x - 28) - (32 - y)) <= 1);
            eng::Rgba c{0, 0, 0, 0};
            if (body || wave) c = eng::Rgba{255, 248, 230, 255};
            if (cross) c = eng::Rgba{230, 80, 60, 255};
            pic.set(x, y, c);
        }
    return eng::Sprite::fromImage(std::move(pic));
}

// The text ignores pointer rays, so a label lying on a button does not take its clicks. It starts
// in ink; callers recolour it through the returned pointer.
ui::Text* label(eng::Scene& s, const char* name, eng::Transform* parent, const char* text, int size, Vec2 box) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<ui::RectTransform>(box);
    auto* t = g->addComponent<ui::Text>(text, size);
    t->color = palette::ink;
    t->raycastTarget = false;
    return t;
}

ui::Button* button(eng::Scene& s, const char* name, eng::Transform* parent, Vec2 size, Vec3 at, eng::Color color) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<ui::RectTransform>(size);
    g->transform().setLocalPosition(at);
    g->addComponent<ui::Image>()->color = color;
    return g->addComponent<ui::Button>();
}

} // namespace

eng::GameObject* buildHeroHpDisplay(eng::Scene& s) {
    // The anchor follows the hero at 1.8 m; the bar and number float just above his cap.
    GameObject* root = s.createObject("Hp");
    GameObject* frame = barStrip(s, "Frame", &root->transform(), palette::ink, 0.01f);
    // The frame is 1.2 × 1.04 = 1.248 long, so it starts at −0.624 to show 0.024 past the bar at
    // both ends. Its depth of 0.01 puts it behind the bar as seen from −z. The position set by
    // barStrip is replaced because that one has no height.
    frame->transform().setLocalScale(Vec3(1.04f, 1.3f, 1.0f));
    frame->transform().setLocalPosition(Vec3(-0.624f, 0.5f, 0.01f));
    barStrip(s, "PlayrHp", &root->transform(), eng::rgb(0x5BBF4A), 0.0f)->transform().setLocalPosition(Vec3(-0.6f, 0.5f, 0.0f));
    GameObject* num = s.createObject("PlayrHpNum", &root->transform());
    num->transform().setLocalPosition(Vec3(0, 0.82f, 0));
    auto* text = num->addComponent<eng::TextMesh>();
    text->setText("300");
    text->characterSize = 0.32f;
    text->color = palette::cream;
    // Comes after all the children are made, since the layer is set once on the objects that exist
    // at this moment.
    setLayerDeep(*root, kHeroLayer);
    return root;
}

eng::GameObject* buildSkillProgress(eng::Scene& s, eng::Transform* canvas) {
    GameObject* root = s.createObject("SkillProgress", canvas);
    // Anchor and pivot are both at the bottom centre, so the 120 below is the gap between the
    // canvas's lower edge and the bar's.
    auto* rect = root->addComponent<ui::RectTransform>(Vec2(300, 26), Vec2(0.5f, 0.0f));
    rect->pivot = Vec2(0.5f, 0.0f);
    root->transform().setLocalPosition(Vec3(0, 120, 0));
    root->addComponent<ui::Image>()->color = eng::Color(0.1f, 0.07f, 0.04f, 0.75f);
    // Both fills stretch over the same rectangle and start empty; the caller adjusts the returned
    // object where it needs another start.
    auto fill = [&](const char* name, eng::Color c) {
        GameObject* g = s.createObject(name, &root->transform());
        g->addComponent<ui::RectTransform>()->stretch();
        auto* img = g->addComponent<ui::Image>();
        img->color = c;
        img->setFilled(ui::Image::FillMethod::Horizontal, ui::Image::Left);
        img->setFillAmount(0.0f);
        img->raycastTarget = false;
        return g;
    };
    fill("bar", palette::gold);
    // Starts full and switched off on its own, so activating the root shows the empty gold bar
    // without this one covering the same space.
    GameObject* drain = fill("barEnd", eng::rgb(0x7FD6E8));
    drain->getComponent<ui::Image>()->setFillAmount(1.0f);
    drain->setActive(false);
    // Says what fills the bar and what it gives; shown and hidden with it.
    GameObject* caption = s.createObject("Caption", &root->transform());
    caption->addComponent<ui::RectTransform>(Vec2(440, 28), Vec2(0.5f, 1.0f))->pivot = Vec2(0.5f, 0.0f);
    caption->transform().setLocalPosition(Vec3(0, 4, 0));
    auto* text = caption->addComponent<ui::Text>();
    text->text = "Whirlwind charge - strike skeletons to fill it";
    text->fontSize = 19;
    text->color = palette::cream;
    text->raycastTarget = false;
    root->setActive(false);
    return root;
}

eng::GameObject* buildAudioManager(eng::Scene& s) {
    GameObject* root = s.createObject("AudioManager");
    // One flag sets kind, looping and volume together: music loops at 0.6, an effect plays once at
    // full volume. Each source gets its own child object, so its settings and clip stay separate
    // from the others'.
    auto source = [&](const char* name, const char* clip, bool music) {
        GameObject* g = s.createObject(name, &root->transform());
        auto* a = g->addComponent<eng::AudioSource>();
        a->clip = eng::AudioClip::load(clip);
        a->kind = music ? eng::AudioKind::Music : eng::AudioKind::Effect;
        a->loop = music;
        a->volume = music ? 0.6f : 1.0f;
        return eng::Handle<eng::AudioSource>(a);
    };
    auto* audio = root->addComponent<Sylvark::AudioManager>();
    audio->BgAudio = source("BgAudio", "sounds/home_music.wav", true);
    audio->BattleAudio = source("BattleAudio", "sounds/battle_music.wav", true);
    audio->sylvarkAudio = source("sylvarkAudio", "sounds/chop.wav", false);
    audio->AttackAudio = source("AttackAudio", "sounds/hit.wav", false);
    audio->ButtonAudio = source("ButtonAudio", "sounds/button.wav", false);
    audio->BartizanAudio = source("BartizanAudio", "sounds/arrow.wav", false);
    audio->TurretAudio = source("TurretAudio", "sounds/cannon.wav", false);
    return root;
}

eng::GameObject* buildSettingsPanel(eng::Scene& s, eng::Transform* canvas) {
    // The cog in the top-right corner opens the panel.
    GameObject* settings = s.createObject("Settings", canvas);
    settings->addComponent<ui::RectTransform>()->stretch();
    // Sits on the root, which stays active here, and not on the panel, which is switched off at
    // the end.
    auto* setSound = settings->addComponent<Sylvark::SetSound>();
    ui::Button* cog = button(s, "SettingsButton", &settings->transform(), Vec2(124, 52), Vec3(0), palette::plankDark);
    auto* cogRect = cog->gameObject().getComponent<ui::RectTransform>();
    // With anchor and pivot both in the top-right corner, the −20 offsets are plain margins: the
    // cog covers x from −144 to −20 and y from −72 to −20, measured from that corner.
    cogRect->setAnchor(Vec2(1.0f, 1.0f));
    cogRect->pivot = Vec2(1.0f, 1.0f);
    cog->transform().setLocalPosition(Vec3(-20, -20, 0));
    label(s, "Text", &cog->transform(), "Settings", 22, Vec2(124, 52))->color = palette::cream;

    GameObject* panel = s.createObject("SetSoundPanel", &settings->transform());
    panel->addComponent<ui::RectTransform>()->stretch();
    panel->addComponent<ui::Image>()->color = eng::Color(0, 0, 0, 0.55f);
    GameObject* card = s.createObject("Card", &panel->transform());
    card->addComponent<ui::RectTransform>(Vec2(440, 340));
    card->addComponent<ui::Image>()->color = palette::cream;
    label(s, "Title", &card->transform(), "Settings", 30, Vec2(400, 50))->transform().setLocalPosition(Vec3(0, 130, 0));

    ui::Button* mute = button(s, "SoundButton", &card->transform(), Vec2(96, 96), Vec3(0, 30, 0), palette::plankDark);
    auto* pictureObj = s.createObject("Icon", &mute->transform());
    pictureObj->addComponent<ui::RectTransform>(Vec2(72, 72));
    auto* picture = pictureObj->addComponent<ui::Image>();
    // The icon covers 72 of the button's 96 units, so it must let clicks through to the button
    // behind it.
    picture->raycastTarget = false;
    // SetSound holds both pictures and, as `but`, the image that shows one of them; the image
    // starts with the sound-on speaker.
    setSound->OpenImg = speaker(true);
    setSound->CloseImg = speaker(false);
    picture->sprite = setSound->OpenImg;
    setSound->but = picture;

    // This button and the next get no click listener here; they are handed to SetSound below. At
    // 180 wide and ±100 they leave a gap of 20 between them.
    ui::Button* more = button(s, "MoreGames", &card->transform(), Vec2(180, 56), Vec3(-100, -80, 0), palette::leaf);
    label(s, "Text", &more->transform(), "More games", 22, Vec2(180, 56));
    ui::Button* review = button(s, "Evaluate", &card->transform(), Vec2(180, 56), Vec3(100, -80, 0), palette::gold);
    label(s, "Text", &review->transform(), "Rate us", 22, Vec2(180, 56));
    // Centred at (200, 150), it reaches to (224, 174) and so overhangs the card's corner at (220,
    // 170) by 4 units.
    ui::Button* close = button(s, "Close", &card->transform(), Vec2(48, 48), Vec3(200, 150, 0), palette::roof);
    label(s, "Text", &close->transform(), "X", 26, Vec2(48, 48))->color = palette::cream;

    // Ties the focus group's cancel to the X button, which leads to OnClose like a click on it.
    panel->addComponent<ui::FocusGroup>()->cancel = close;
    setSound->Bg = panel;
    setSound->MoreGames = more;
    setSound->Evaluate = review;
    // The listeners keep a handle and test it on each click, so a click after SetSound is gone
    // does nothing. Inside them `s` is the SetSound, not the scene.
    eng::Handle<Sylvark::SetSound> handle(setSound);
    mute->onClick.addListener([handle] { if (auto* s = handle.get()) s->CloseSound(); });
    cog->onClick.addListener([handle] { if (auto* s = handle.get()) s->OnOpen(); });
    close->onClick.addListener([handle] { if (auto* s = handle.get()) s->OnClose(); });
    panel->setActive(false);
    return panel;
}

// Only builders that need nothing but a scene are registered here; the skill bar and the settings
// panel also need a canvas to be built under.
void registerPresentation(eng::ResourceRegistry& resources) {
    resources.registerPrefab("Sylvark/UI/PlayerHp", [](eng::Scene& s) { return buildHeroHpDisplay(s); });
    resources.registerPrefab("Sylvark/Audio/AudioManager", [](eng::Scene& s) { return buildAudioManager(s); });
}

} // namespace content
