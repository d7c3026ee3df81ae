// IronManager's promotion side: the game-info fetch, the more-games and review links.
#include "game/services/ads/IronManager.h"

#include "game/services/ConstApp.h"
#include "game/services/promotion/GifNet.h"
#include "game/services/gameinfo/InAppReview.h"
#include "game/services/ServiceSettings.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetSystem.h"
#include "engine/net/OpenUrl.h"
#include "engine/net/UrlEncode.h"
#include "engine/ui/Button.h"

// Both addresses are formed together by FormPromoAddresses and are empty when no promotion host is
// set; GetWebIronInfo relies on that to skip the request.
std::string IronManager::IronGameUrl;
std::string IronManager::IronGamePHP;

namespace {

// Does nothing while the handle is empty, so the fetch may finish before the buttons have been
// handed over.
void show(const eng::Handle<eng::ui::Button>& b, bool visible) {
    if (b) b->gameObject().setActive(visible);
}

} // namespace

void IronManager::FormPromoAddresses() {
    const std::string origin = ServiceSettings::current().promoOrigin();
    if (origin.empty()) {
        IronGameUrl.clear();
        IronGamePHP.clear();
        return;
    }
    IronGameUrl = origin + "/googleAd/IronGame/";
    // The id is encoded because it goes into a query string, where a character such as & would end
    // the value.
    IronGamePHP = origin + "/googleAd/IronGame/IronGame.php?gamename=" + eng::percentEncode(ConstApp::APP_ID);
}

// Fetches the record, keeps it in _ironGameInfo, then hands it to GifNet and updates the two
// buttons. A failed request or an unreadable record leaves _ironGameInfo as it was, and GifNet is
// still called with that value.
eng::Routine IronManager::GetWebIronInfo() {
    FormPromoAddresses();
    eng::NetSystem::ensure(scene());
    eng::Log::info("访问请求：{}", IronGamePHP);
    std::string failure;
    std::string body;
    const bool noHost = IronGamePHP.empty();  // a build deployed without promotion: expected, not a fault
    if (noHost) {
        failure = "no promotion host is set (promo_host in services.json or SYLVARK_PROMO_HOST)";
    } else {
        eng::HttpOptions opts;
        opts.timeoutSeconds = 20.0;
        // The same limit as IronGameInfo::Read, so an oversized body is not first downloaded in
        // full.
        opts.maxBodyBytes = IronGameInfo::kMaxBytes;
        auto req = eng::Http::get(IronGamePHP, opts);
        eng::WaitAwaiter answered = eng::request(req);  // a named awaiter: see RunInAppReview
        co_await answered;
        if (!req->ok()) failure = req->error();
        else body = req->body();
    }
    // Looked up after the wait, since the scene may have changed while the request was running. It
    // may be null.
    GifNet* gifs = GifNet::Instance();
    if (!failure.empty()) {
        if (noHost) eng::Log::info("访问失败：{}", failure);
        else eng::Log::warn("访问失败：{}", failure);
        if (gifs) gifs->DownloadIronRes(_ironGameInfo);
        co_return;
    }
    if (body.empty()) {
        eng::Log::error("返回值为空");
        co_return;
    }
    std::string error;
    auto record = IronGameInfo::Read(body, &error);
    if (!record) {
        // Treated like a failed fetch: nothing is shown, and the players stop waiting.
        eng::Log::error("promotion: the game-info record cannot be read: {}", error);
        if (gifs) gifs->DownloadIronRes(_ironGameInfo);
        co_return;
    }
    // Makes a new object and leaves the old one unchanged, so code that still holds the earlier
    // record is not affected.
    _ironGameInfo = std::make_shared<IronGameInfo>(std::move(*record));
    if (gifs) gifs->DownloadIronRes(_ironGameInfo);
    // Covers buttons registered before the record arrived: SetTowButton hid them because there was
    // no record yet.
    show(btnMoreGame, moreGame_URL(false));
    show(btnAppraise, appraise_URL(false));
}

// Works before or after the fetch: without a record the buttons are hidden until GetWebIronInfo
// shows them. Either pointer may be null and is then skipped. Each call adds a listener, so hand
// over a button only once.
void IronManager::SetTowButton(eng::ui::Button* _btnMoreGame, eng::ui::Button* _btnAppraise) {
    eng::Handle<IronManager> self(this);
    if (_btnMoreGame) {
        btnMoreGame = _btnMoreGame;
        // Captures a handle and not this, so a click after the manager is gone does nothing.
        _btnMoreGame->onClick.addListener([self] {
            if (self) self->MoreGameClick();
        });
        show(btnMoreGame, moreGame_URL(false));
    }
    if (_btnAppraise) {
        btnAppraise = _btnAppraise;
        _btnAppraise->onClick.addListener([self] {
            if (self) self->AppraiseClick();
        });
        show(btnAppraise, appraise_URL(false));
    }
}

void IronManager::MoreGameClick() { moreGame_URL(true); }

void IronManager::AppraiseClick() { appraise_URL(true); }

// Serves as both test and action: with false it only tells whether a link exists, which decides
// the button's visibility; with true it also reports the event and opens the link.
bool IronManager::moreGame_URL(bool isOpen) {
    if (!_ironGameInfo) return false;
    if (_ironGameInfo->Moreurl.empty()) return false;
    if (!isOpen) return true;
    TdScenes::event_custom("更多游戏", "请求", "1");
    eng::openUrl(_ironGameInfo->Moreurl);
    return true;
}

bool IronManager::appraise_URL(bool isOpen) {
    if (!_ironGameInfo) return false;
    if (_ironGameInfo->Googleurl.empty()) return false;
    if (!isOpen) return true;
    // "0" is not empty, so the button is shown as for a link, but a click starts the in-app review
    // and sends no analytics event.
    if (_ironGameInfo->Googleurl == "0") {
        eng::Log::info("OpenReview");
        startCoroutine(IE_Review());
    } else {
        TdScenes::event_custom("评价", "请求", "1");
        eng::openUrl(_ironGameInfo->Googleurl);
    }
    return true;
}

// Starts the review directly, whatever the record says and even without one.
void IronManager::OpenReview() { startCoroutine(IE_Review()); }

// Not a coroutine itself: it passes on the shared routine, which then runs as a coroutine of this
// component.
eng::Routine IronManager::IE_Review() { return RunInAppReview(); }
