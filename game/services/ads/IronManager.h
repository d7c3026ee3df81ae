#pragma once
// The ad facade every part of the game calls. Init starts the analytics and the ad network
// once, then the four ad wrappers, then fetches the promotion server's game-info record that
// drives the more-games and review buttons and the cross-promotion animations.
#include "game/services/gameinfo/IronGameInfo.h"
#include "game/services/ads/ShowOfferwallScript.h"
#include "game/services/ads/ShowRewardedVideoScript.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace eng::ui {
class Button;
}

class IronManager : public eng::Component {
public:
    static eng::Handle<IronManager> instance;
    // The live instance; else an existing one; else the object "IronManager" (made when
    // missing) gets the component.
    static IronManager* Instance();

    static constexpr int Banner_TOP = 0;
    static constexpr int Banner_BOTTOM = 1;

    std::string sdkVer = "v1.9.3";
    bool isInit = false;
    std::string appKey;

    void awake() override;
    // Drives the ad network: its timers and event delivery, in real time.
    void update() override;

    void Init();
    void showBanner(int _position);
    void bannerVisible(bool _visible);
    void showChaping();
    void showVideo(ShowRewardedVideoScript::CallBackHandler _callback);
    // A rewarded video is loaded and can be shown now: video buttons are greyed while not.
    static bool VideoAvailable();
    void showOffer(ShowOfferwallScript::CallBackHandler _callback);
    void onApplicationPause(bool isPaused);

    // --- remote game info -------------------------------------------------------------------
    // "<origin>/googleAd/IronGame/" and its "IronGame.php?gamename=tovi", formed from the
    // promotion host of the deployment settings; both empty when no host is set.
    static std::string IronGameUrl;
    static std::string IronGamePHP;
    static void FormPromoAddresses();

    std::shared_ptr<IronGameInfo> _ironGameInfo;  // empty until a record has been read
    eng::Handle<eng::ui::Button> btnMoreGame;
    eng::Handle<eng::ui::Button> btnAppraise;

    // Fetches the record once; started by Init.
    eng::Routine GetWebIronInfo();
    void SetTowButton(eng::ui::Button* _btnMoreGame, eng::ui::Button* _btnAppraise);
    void MoreGameClick();
    void AppraiseClick();
    bool moreGame_URL(bool isOpen);
    bool appraise_URL(bool isOpen);
    void OpenReview();
    eng::Routine IE_Review();
};
