#pragma once
// The shop's trade panel: a customer offers a rate (logs for one gold coin); the hero sells all
// he can or half of his logs at it, always in whole coins. Up to three customers a visit; the
// third can be swapped, for a rewarded video, for one with one of the best rates.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

namespace Sylvark {

class ShopPanel : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    eng::Handle<eng::ui::Text> Treetxt, Goldtxt, Treetxt_1, Goldtxt_1, RefreshNumtxt, ProportionTxt;
    eng::Handle<eng::ui::Image> img, img_1, Head, ProportionState;
    ObjectRef Nextobj, ADSobj, Close_1;
    // Says in words how good the customer's rate is, beside the class badge.
    eng::Handle<eng::ui::Text> DealTxt;
    int Proportion = 12;
    int ProportionType = 1;
    int NumberTree = 0, GoldNumber = 0, NumberTree_1 = 0, GoldNumber_1 = 0;
    bool IsProportion = false, IsProportion_1 = false;

    // Rate class of a rate: 12 and more 1, 9-11 2, 3-8 3; below 3 keeps `current`.
    static int ClassOf(int rate, int current);
    static std::string Background(int cls) { return "Sylvark/UI/Shop/Bg" + std::to_string(cls); }
    static std::string Badge(int cls) { return "Sylvark/UI/Shop/state" + std::to_string(cls); }
    // Fewer logs for a coin is the better deal: class 3 (3-8 logs) is the best, class 1 the poorest.
    static const char* Deal(int cls) { return cls == 3 ? "Best price" : cls == 2 ? "Fair price" : cls == 1 ? "Poor price" : ""; }
    static std::string Face(int n) { return "Sylvark/UI/Shop/head" + std::to_string(n); }

    void awake() override;
    void onEnable() override;
    // The best customer's video button is greyed while no video can be shown.
    void update() override;

    void OnBuyGold();
    void OnBuy_1Gold();
    void OnRefreshProportion();
    void OnAds();
    void OnClose();
    void UpProportion();
    void RangeProportion();

private:
    void showClass();
    void computeOffers();
    void sell(int logs, int gold);
};

} // namespace Sylvark
