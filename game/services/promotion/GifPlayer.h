#pragma once
// Plays one loaded promotion animation on a UI image as a loop, once GifNet has finished
// loading; clicking it opens the promoted game's address. Hidden until ready; hides its whole
// object for good when no animation is available for it.
#include "game/services/gameinfo/IronGameInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace eng {
struct Sprite;
namespace ui {
class Image;
}
} // namespace eng

class GifPlayer : public eng::Component {
public:
    int Index = 0;                            // which loaded animation
    eng::Handle<eng::ui::Image> DisplayOnImage;

    std::shared_ptr<IronGifInfo> _ironGifInfo;  // empty until ready
    std::vector<std::shared_ptr<eng::Sprite>> _sprites;
    std::vector<float> mFrameDelay;  // seconds per frame
    int mCurFrame = 0;
    float mTime = 0.0f;

    // Frames stored with no delay or 10 ms are shown for this long, as browsers do.
    static constexpr float kFastFrameSeconds = 0.1f;

    void onEnable() override;
    void fixedUpdate() override;
    void Init();
    void OnClick();

private:
    bool enabledOnce_ = false;
};
