#pragma once
// The wave-skip trigger of a level: touching it before the current wave has begun spawning
// offers to call the wave at once (the wave-skip panel). Each of the two waves can be called
// early once per level visit.
#include "game/links/WaveSkip.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Sylvark {

class AdvanceTips : public eng::Component {
public:
    static eng::Handle<AdvanceTips> _instance;
    static inline bool& IsAdvance_1 = WaveSkip::IsAdvance_1;  // wave 1 has been called early
    static inline bool& IsAdvance_2 = WaveSkip::IsAdvance_2;  // wave 2 has been called early

    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};

} // namespace Sylvark
