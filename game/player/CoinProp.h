#pragma once
// The coin a dead monster drops ("Sylvark/Prop/coin"): worth kWorth gold, on the live counter
// and in the saved gold alike.
#include "game/player/PropPickup.h"

namespace Sylvark {

class CoinProp : public PropPickup {
public:
    static constexpr int kWorth = 5;

protected:
    void Collect(eng::GameObject& hero) override;
};

} // namespace Sylvark
