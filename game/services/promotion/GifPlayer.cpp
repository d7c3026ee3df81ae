/*
 * Waits for the shared loader, then turns one animation's bytes into sprites and steps through
 * them. fixedUpdate drives both phases: while _ironGifInfo is empty it keeps calling Init, and
 * afterwards mTime measures how long the current frame has been up. _sprites and mFrameDelay are
 * filled together, so one index serves both.
 */
#include "game/services/promotion/GifPlayer.h"

#include "game/services/promotion/GifNet.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/Gif.h"
#include "engine/net/OpenUrl.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

void GifPlayer::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (DisplayOnImage) DisplayOnImage->setEnabled(false);
}

void GifPlayer::fixedUpdate() {
    mTime += scene().time().fixedDeltaTime;
    if (!_ironGifInfo) {
        if (mTime > 0.1f) Init();
        return;
    }
    if (_sprites.empty() || !DisplayOnImage) return;
    if (mTime >= mFrameDelay[static_cast<size_t>(mCurFrame)]) {
        mCurFrame = (mCurFrame + 1) % static_cast<int>(_sprites.size());
        // The excess is dropped: with steps of 0.02 s, a delay of 0.05 s lasts 0.06 s.
        mTime = 0.0f;
        DisplayOnImage->sprite = _sprites[static_cast<size_t>(mCurFrame)];
    }
}

void GifPlayer::Init() {
    GifNet* net = GifNet::Instance();
    // Not ready yet is no failure: the object stays active and the next fixed step asks again.
    if (!net || !net->GifLoaded()) return;
    auto info = net->GetGifInfo(Index);
    if (!info || info->GifImg.empty()) {
        gameObject().setActive(false);
        return;
    }
    auto decoded = eng::decodeGif(info->GifImg, GifNet::AnimationLimits());
    if (!decoded) {
        eng::Log::error("promotion: the animation {} cannot be shown: {}", info->Img, decoded.error);
        gameObject().setActive(false);
        return;
    }
    _ironGifInfo = info;
    mTime = 0.0f;
    if (DisplayOnImage) DisplayOnImage->setEnabled(true);
    for (auto& frame : decoded.animation.frames) {
        const int ms = frame.delayMilliseconds();
        // A stored 10 ms becomes 0.1 s, while 70 ms becomes 0.07 s.
        mFrameDelay.push_back(ms <= 10 ? kFastFrameSeconds : static_cast<float>(ms) / 1000.0f);
        _sprites.push_back(eng::Sprite::fromImage(std::move(frame.image), eng::Vec2(0.5f, 0.5f)));
    }
}

void GifPlayer::OnClick() {
    if (!_ironGifInfo) return;
    TdScenes::event_custom("导量GIF_1", "点击", "1");
    eng::openUrl(_ironGifInfo->Url);
}
