#pragma once
// Showing and hiding scene objects that may not be set.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Sylvark {

inline void setShown(eng::GameObject* g, bool shown) {
    if (g) g->setActive(shown);
}
inline void setShown(const eng::Handle<eng::GameObject>& g, bool shown) { setShown(g.get(), shown); }

} // namespace Sylvark
