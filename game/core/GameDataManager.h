#pragma once
// The game's only door to the preference store. Writes are visible to the next read at once;
// the engine commits them to disk at the end of the frame and on pause and quit.
#include <string>
#include <string_view>

namespace Sylvark {

class GameDataManager {
public:
    GameDataManager() = delete;

    static void SetInt(std::string_view key, int value);
    // 0 when the key is missing.
    static int GetInt(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    // `Time` when the key is missing.
    static std::string GetString(std::string_view key, std::string_view Time);
};

} // namespace Sylvark
