#pragma once
// How the hero's components reach game parts that may not be in this build yet: the raiders'
// at-home flag, the HUD's kill count, a pad's builder. Each falls back to a harmless stand-in
// until its component exists.
#include "engine/core/Handle.h"

#if __has_include("game/monsters/BaseBrushMonster.h")
#include "game/monsters/BaseBrushMonster.h"
#define SYLVARK_HAS_BRUSH 1
#endif
#if __has_include("game/flow/UiMain.h")
#include "game/flow/UiMain.h"
#define SYLVARK_HAS_UIMAIN 1
#endif
#if __has_include("game/building/BuildController.h")
#include "game/building/BuildController.h"
#define SYLVARK_HAS_BUILD 1
#endif

namespace eng {
class GameObject;
}

namespace Sylvark::refs {

template <class T> T* rawOf(T* p) { return p; }
template <class T> T* rawOf(const eng::Handle<T>& h) { return h.get(); }
// A shared instance that is still alive (a destroyed one lingers until the frame ends).
template <class T> T* alive(T* p) { return p && !p->destroyed() ? p : nullptr; }
template <class T> T* alive(const eng::Handle<T>& h) { return alive(h.get()); }

// Whether the hero is at home (raids may come); set by the hero's start places.
inline bool& IsBrush() {
#ifdef SYLVARK_HAS_BRUSH
    return BaseBrushMonster::IsBrush;
#else
    static bool atHome = false;
    return atHome;
#endif
}

// One more monster killed for the HUD's level bar.
inline void countEnemyDeath() {
#ifdef SYLVARK_HAS_UIMAIN
    if (auto* hud = alive(rawOf(UiMain::_instance))) hud->Enemydeath += 1;
#endif
}

// A fallen tower's pad stops building.
void disableBuildController(eng::GameObject* pad);

} // namespace Sylvark::refs
