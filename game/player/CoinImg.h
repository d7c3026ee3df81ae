#pragma once
// On each flying coin model: the clink it plays.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class AudioSource;
}

namespace Sylvark {

class CoinImg : public eng::Component {
public:
    eng::Handle<eng::AudioSource> CoinAudio;
};

} // namespace Sylvark
