#pragma once
// Whether the hero is at home, where raids come and the camera never pulls back. The hero's
// start places set it; the raider owns it as BaseBrushMonster::IsBrush, an alias of this one,
// so the hero's code can write it without reaching up to the monsters.
namespace Sylvark {

struct AtHome {
    static inline bool IsBrush = false;
};

} // namespace Sylvark
