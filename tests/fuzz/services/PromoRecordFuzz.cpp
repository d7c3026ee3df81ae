// libFuzzer target for the game-info record reader: any text either gives a record within the
// limits or a reason; never a crash, a leak or undefined behaviour.
#include "game/services/gameinfo/IronGameInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void checkEntries(const std::vector<std::shared_ptr<IronGifInfo>>& list) {
    if (list.size() > IronGameInfo::kMaxEntries) __builtin_trap();
    for (const auto& e : list) {
        if (!e || !e->GifImg.empty() || e->Sprite) __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto r = IronGameInfo::Read(text, &error);
    if (!r) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (size > IronGameInfo::kMaxBytes) __builtin_trap();
    checkEntries(r->Recomgames);
    checkEntries(r->Splashgames);
    return 0;
}
