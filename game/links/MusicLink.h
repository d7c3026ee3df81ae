#pragma once
// The music as the level flow starts it: the portals switch to the battle track when they send
// the hero into a level. `AudioManager` is the implementation.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Sylvark {

class MusicLink : public eng::Component {
public:
    // The audio manager now in the scene.
    static inline eng::Handle<MusicLink> current;

    virtual void PlayBattleClick() = 0;
};

} // namespace Sylvark
