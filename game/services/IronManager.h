#pragma once
// The ad facade every part of the game calls. Init starts the analytics and the ad network
// once, then the four ad wrappers.
#include "game/services/ShowOfferwallScript.h"
#include "game/services/ShowRewardedVideoScript.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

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
    void showOffer(ShowOfferwallScript::CallBackHandler _callback);
    void onApplicationPause(bool isPaused);
};
