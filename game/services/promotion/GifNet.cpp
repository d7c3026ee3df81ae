/*
 * Fetches promotion art, one coroutine per entry, and keeps it in the "promo" folder with a
 * version tag in GameDataManager. DownloadIronRes counts and starts the routines;
 * DownloadImgAndGif takes the local copy or the server's file, checks it, stores it and appends
 * the entry to the list that the getters read. The routine that brings the count to zero fires the
 * callback, through which GifNet also sets its own loaded flag.
 */
#include "game/services/promotion/GifNet.h"

#include "engine/core/FindOrCreate.h"

#include "game/services/ads/IronManager.h"

#include "game/core/GameDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Files.h"
#include "engine/media/Image.h"
#include "engine/net/NetSystem.h"
#include "engine/net/UrlEncode.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace {

// Stands for "no version stored"; no record can carry it.
constexpr const char* kNoVersion = "\x01";

// Slashes, spaces and percent signs are left out, so an accepted name is a single path part and
// can be appended to the server address unescaped.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

} // namespace

// --- PromoAction ---------------------------------------------------------------------------

int PromoAction::add(Handler h) {
    // Ids only count up, so a removed handler's id is not handed out again.
    handlers_.push_back({nextId_, std::move(h)});
    return nextId_++;
}

void PromoAction::remove(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; }),
                    handlers_.end());
}

void PromoAction::operator()() const {
    // A copy: a handler may add or remove handlers.
    const std::vector<Entry> now = handlers_;
    // A handler removed during this loop still runs once more; one added during it waits for the
    // next call.
    for (const Entry& e : now)
        if (e.fn) e.fn();
}

// --- GifNet --------------------------------------------------------------------------------

eng::Handle<GifNet> GifNet::instance;

GifNet* GifNet::Instance() { return eng::findOrCreate(instance, "IronManager"); }

void GifNet::awake() {
    if (!instance || instance->destroyed()) instance = this;
}

void GifNet::onEnable() {
    // The callback holds a handle and tests it, because a call already under way works on copied
    // handlers and can reach this one after its removal.
    eng::Handle<GifNet> self(this);
    finishId_ = GifCallBack.add([self] {
        if (self) self->GifFinish();
    });
}

void GifNet::onDisable() {
    GifCallBack.remove(finishId_);
    finishId_ = 0;
}

void GifNet::GifFinish() { gifLoaded_ = true; }

void GifNet::DownloadIronRes(std::shared_ptr<IronGameInfo> ironGameInfo) {
    // Without a record both callbacks still fire, so listeners are not left waiting; the lists
    // keep what they had.
    if (!ironGameInfo) {
        SplashCallBack();
        GifCallBack();
        return;
    }
    _gifs.clear();
    _splashs.clear();
    if (ironGameInfo->Recomgames.empty()) {
        GifCallBack();
        return;
    }
    eng::NetSystem::ensure(scene());
    int started = 0;
    for (const auto& entry : ironGameInfo->Recomgames) {
        if (!entry) continue;
        if (SafeFileName(entry->Img).empty()) {
            eng::Log::error("promotion: skipping the animation \"{}\": not a plain file name", entry->Img);
            continue;
        }
        // Counted before the routine starts, so its own decrement cannot come first. Adding
        // instead of assigning keeps downloads still running from an earlier call in the count.
        _gifNum += 1;
        ++started;
        startCoroutine(DownloadImgAndGif(entry, true));
    }
    // Every entry skipped: nothing will finish, so nothing is left to wait for.
    if (started == 0 && _gifNum == 0) GifCallBack();
}

// An id out of range falls back to the first entry: with three loaded, 3 and -1 both give entry 0.
std::shared_ptr<IronGifInfo> GifNet::GetGifInfo(int id) const {
    if (_gifs.empty()) return nullptr;
    if (id >= 0 && static_cast<size_t>(id) < _gifs.size()) return _gifs[static_cast<size_t>(id)];
    return _gifs[0];
}

std::shared_ptr<IronGifInfo> GifNet::GetSplashInfo() const {
    if (_splashs.empty()) return nullptr;
    return _splashs[static_cast<size_t>(eng::Random::range(0, static_cast<int>(_splashs.size()) - 1))];
}

void GifNet::ClearSplash() {
    for (auto& s : _splashs)
        if (s) s->Sprite.reset();
    _splashs.clear();
}

std::filesystem::path GifNet::CacheDir() {
    std::error_code ec;
    // FileUrl needs an absolute path: in a file URL, the first part of a relative one would be
    // read as a host.
    auto dir = std::filesystem::absolute(eng::Paths::dataDir() / "promo", ec);
    return ec ? eng::Paths::dataDir() / "promo" : dir;
}

// An empty result means refused: "cat.gif" passes, while ".gif", "a..b.gif" and "art/cat.gif" do
// not. The name also serves as a settings key in DownloadImgAndGif, where the prefix test below
// matters; it looks at the start of the name only.
std::string GifNet::SafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return {};
    if (name.find("..") != std::string_view::npos) return {};
    if (!std::all_of(name.begin(), name.end(), isNameChar)) return {};
    if (name.rfind("Sylvark_", 0) == 0) return {};
    return std::string(name);
}

std::string GifNet::VersionKey(std::string_view name) { return "Promo_" + std::string(name); }

eng::GifDecodeOptions GifNet::AnimationLimits() {
    // Promotion art is small; anything far bigger is not meant for the buttons.
    eng::GifDecodeOptions limits;
    // At four bytes a pixel, one frame of this size takes 16 MiB, so the byte limit below leaves
    // room for 16 of them.
    limits.maxScreenPixels = 2048u * 2048u;
    limits.maxDecodedBytes = 256u * 1024u * 1024u;
    return limits;
}

std::string GifNet::FileUrl(const std::filesystem::path& path) {
    return "file://" + eng::percentEncode(path.generic_string(), "/");
}

// The entry is taken by value so that the coroutine's frame owns a share of it across the wait.
eng::Routine GifNet::DownloadImgAndGif(std::shared_ptr<IronGifInfo> iron, bool isGif) {
    const std::string name = SafeFileName(iron->Img);
    if (name.empty()) co_return;  // refused before counting by DownloadIronRes
    const std::filesystem::path dir = CacheDir();
    const std::filesystem::path file = dir / name;
    const std::string localPath = FileUrl(file);

    const std::string versionKey = VersionKey(name);
    // Tags written before they had a key of their own sit under the bare name.
    std::string version = Sylvark::GameDataManager::GetString(versionKey, kNoVersion);
    if (version == kNoVersion) version = Sylvark::GameDataManager::GetString(name, kNoVersion);
    std::error_code ec;
    // The tag is compared as text and the file is not hashed: stored "v1" against "v2" in the
    // record downloads again, and so does a matching tag whose file is gone.
    const bool haveCopy = std::filesystem::is_regular_file(file, ec) && version == iron->Md5;
    bool save = false;
    std::shared_ptr<eng::HttpRequest> req;
    eng::HttpOptions opts;
    opts.timeoutSeconds = 60.0;
    opts.maxBodyBytes = 8u * 1024u * 1024u;
    if (haveCopy) {
        eng::Log::info("本地{}", name);
        req = eng::Http::get(localPath, opts);
    } else {
        save = true;
        eng::Log::info("网络{}", name);
        if (IronManager::IronGameUrl.empty()) {
            eng::Log::error("File load error.\n{}", "no promotion host is set");
            co_return;
        }
        req = eng::Http::get(IronManager::IronGameUrl + name, opts);
    }
    eng::WaitAwaiter loaded = eng::request(req);  // a named awaiter: see RunInAppReview
    co_await loaded;

    if (!req->ok()) {
        eng::Log::error("File load error.\n{}", req->error());
        co_return;
    }
    const std::string& bytes = req->body();
    if (isGif) {
        // Decoding serves only as a check here; the entry keeps the raw bytes.
        if (auto decoded = eng::decodeGif(bytes, AnimationLimits()); !decoded) {
            // Kept, it would be taken for the animation on every launch until the record changes.
            eng::Log::error("File load error.\n{} is not an animation ({}); nothing kept, tried again next launch",
                            name, decoded.error);
            // With the copy gone, the next launch finds no file and goes to the server, even
            // though the tag still matches.
            if (haveCopy) std::filesystem::remove(file, ec);
            co_return;
        }
    }
    bool stored = true;
    if (save) {
        std::string error;
        std::filesystem::create_directories(dir, ec);
        if (!eng::writeFileAtomically(file, bytes, error)) {
            // Without its file the version must not be remembered, or a stale copy would be
            // taken for the new one on the next launch.
            eng::Log::error("promotion: cannot keep a local copy of {}: {}", name, error);
            stored = false;
        }
    }
    // The tag is written after the file, so a stop in between leads to another download, not to an
    // old file under a new tag. A local copy passes here too, which moves a tag found under the
    // bare name to its own key.
    if (stored) {
        Sylvark::GameDataManager::SetString(versionKey, iron->Md5);
        eng::Log::info("下载存放路径：{}", localPath);
    }

    if (isGif) {
        iron->GifImg = bytes;
        eng::Log::info("Gif下载完成，图片信息：{} ({} bytes, version {})", name, iron->GifImg.size(), iron->Md5);
        // Entries land in the order their downloads finish, which can differ from the record's
        // order, so an id for GetGifInfo is a position in that order.
        _gifs.push_back(iron);
        _gifNum -= 1;
        if (_gifNum == 0) GifCallBack();
    } else {
        eng::Image picture;
        std::string error;
        if (!eng::decodeImage(bytes, picture, &error)) {
            eng::Log::error("File load error.\n{}", error);
            co_return;
        }
        // The size is read now because the picture is moved into the sprite on the next line.
        const int w = picture.width, h = picture.height;
        iron->Sprite = eng::Sprite::fromImage(std::move(picture), eng::Vec2(0.0f, 0.0f));
        _splashs.push_back(iron);
        eng::Log::info("图片下载完成，图片信息：{} ({}x{})", name, w, h);
        _splashNum -= 1;
        if (_splashNum == 0) SplashCallBack();
    }
    // The request is released with the routine's frame.
}
