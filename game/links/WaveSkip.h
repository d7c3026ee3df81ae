#pragma once
// Whether the current wave has been called early, wave 1 and wave 2, once each per level visit.
// The wave-skip tips own the flags as AdvanceTips::IsAdvance_1 and IsAdvance_2 (aliases of
// these); the level run and its countdown markers obey them from below.
namespace Sylvark {

struct WaveSkip {
    static inline bool IsAdvance_1 = false;
    static inline bool IsAdvance_2 = false;
};

} // namespace Sylvark
