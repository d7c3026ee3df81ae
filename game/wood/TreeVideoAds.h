#pragma once
// Marks the group of the tree offered for a rewarded video (the sapling and its tree).
#include "engine/core/Component.h"

namespace Sylvark {

class TreeVideoAds : public eng::Component {};

} // namespace Sylvark
