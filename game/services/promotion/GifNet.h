#pragma once
// Downloads the promotion animations listed by the game-info record, once per launch. Each file
// that decodes as an animation is kept in the promotion cache (data directory / "promo") under
// its "Img" name, and its "Md5" version tag in the store under VersionKey(name); an unchanged
// tag on the next launch loads the local copy instead of the network one. Anything else (an
// error page, a cut-off file) is neither kept nor tagged, so the next launch tries again.
#include "game/services/gameinfo/IronGameInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/media/Gif.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A list of handlers run together, each added handler once per run.
class PromoAction {
public:
    using Handler = std::function<void()>;
    int add(Handler h);
    void remove(int id);
    bool empty() const { return handlers_.empty(); }
    void operator()() const;

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

class GifNet : public eng::Component {
public:
    static eng::Handle<GifNet> instance;
    // The live instance; else an existing one; else the object "IronManager" (made when
    // missing) gets the component.
    static GifNet* Instance();

    PromoAction GifCallBack;     // every animation loaded (holds GifFinish while enabled)
    PromoAction SplashCallBack;  // every still picture loaded
    // True once the animations are ready, or once none will come.
    bool GifLoaded() const { return gifLoaded_; }

    std::vector<std::shared_ptr<IronGifInfo>> _gifs;     // in the order their loads finished
    std::vector<std::shared_ptr<IronGifInfo>> _splashs;  // stays empty: no still pictures are loaded
    int _gifNum = 0;
    int _splashNum = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void GifFinish();
    void DownloadIronRes(std::shared_ptr<IronGameInfo> ironGameInfo);
    // `_gifs[id]`, or the first one for an id out of range; null when none is loaded.
    std::shared_ptr<IronGifInfo> GetGifInfo(int id) const;
    std::shared_ptr<IronGifInfo> GetSplashInfo() const;
    void ClearSplash();
    eng::Routine DownloadImgAndGif(std::shared_ptr<IronGifInfo> iron, bool isGif);

    // The promotion cache folder.
    static std::filesystem::path CacheDir();
    // "Img" when it is a plain file name for the cache folder: letters, digits, '.', '_' and
    // '-' only (so no folder part), no leading dot, no "..", at most 128 bytes, and not named
    // like a saved-progress key ("Sylvark_..."). Empty for anything else: a name is never cut
    // down to fit, which could make two records share one file.
    static std::string SafeFileName(std::string_view img);
    // The store key of a cached file's version tag, apart from the player's progress keys.
    static std::string VersionKey(std::string_view name);
    // What an animation may cost to decode, both to accept a download and to show it.
    static eng::GifDecodeOptions AnimationLimits();
    // "file://" address of a local path, with unsafe bytes percent-encoded.
    static std::string FileUrl(const std::filesystem::path& path);

private:
    bool gifLoaded_ = false;
    int finishId_ = 0;
};
