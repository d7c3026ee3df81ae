#pragma once
// Whether the hero is at home, where the home raids come. The flag belongs to the home raider
// (`BaseBrushMonster` derives from this, so `BaseBrushMonster::IsBrush` is this flag); the
// hero's start places set and clear it and the follow camera reads it, from below the
// monsters folder.
namespace Sylvark {

struct BrushFlag {
    static inline bool IsBrush = false;
};

} // namespace Sylvark
