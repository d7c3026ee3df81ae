#pragma once
// Resource paths of the promotion interface (canvas children; place them under a canvas):
//   Sylvark/UI/PromoDisplay  both animated promotion buttons (bottom right) and the hidden
//                            nine-tap button (top-left corner), over the whole canvas
//   Sylvark/UI/PromoGif      one animated promotion button (GifPlayer, Index 0)
//   Sylvark/UI/AboutTouch    the invisible nine-tap button that opens the about panel
//   Sylvark/UI/AboutPanel    the about panel with the version text
namespace eng {
class ResourceRegistry;
}

namespace promo_prefabs {
inline constexpr const char* kPromoDisplay = "Sylvark/UI/PromoDisplay";
inline constexpr const char* kPromoGif = "Sylvark/UI/PromoGif";
inline constexpr const char* kAboutTouch = "Sylvark/UI/AboutTouch";
inline constexpr const char* kAboutPanel = "Sylvark/UI/AboutPanel";
// The display, the button and the nine-tap button (part of content::registerPromo).
void registerPromoDisplay(eng::ResourceRegistry& resources);
} // namespace promo_prefabs
