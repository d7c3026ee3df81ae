#pragma once
// The remote game-info record of the promotion server and its animation entries. Read by
// field name: a missing key (or null) keeps the default; a value of the wrong type, text that
// is not JSON, an oversized body or an oversized list fails the whole read.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
struct Sprite;
}

struct IronGifInfo {
    std::string Img;  // file name on the server, of the local copy and of its version key
    std::string Md5;  // version tag; a new value downloads the file again
    std::string Url;  // opened when the animation is clicked

    // Filled at run time, never read from the record.
    std::shared_ptr<eng::Sprite> Sprite;  // a downloaded still picture
    std::string GifImg;                   // the downloaded GIF bytes
};

struct IronGameInfo {
    std::string Googleurl;  // review link; "0" starts the in-app review; empty hides the button
    std::string Moreurl;    // more-games link; empty hides the button
    int SplashNum = 0;
    std::vector<std::shared_ptr<IronGifInfo>> Splashgames;
    std::vector<std::shared_ptr<IronGifInfo>> Recomgames;

    // Bigger bodies are refused before parsing.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    // Longer lists are refused: each entry costs a download.
    static constexpr std::size_t kMaxEntries = 64;

    // The record, or nothing with `error` saying why.
    static std::optional<IronGameInfo> Read(std::string_view text, std::string* error = nullptr);
};
