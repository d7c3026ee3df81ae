#pragma once
// The game's sounds, synthesised: two short music loops and eight effects. Deterministic, so
// the committed WAV files in content/sounds can be checked against a fresh render.
#include "engine/audio/Wav.h"

#include <string>
#include <vector>

namespace sfx {

struct SoundSpec {
    const char* file;   // name under content/sounds
    eng::PcmData (*render)();
};

// home_music.wav, battle_music.wav, chop.wav, hit.wav, button.wav, arrow.wav, cannon.wav,
// coin.wav, bone.wav, blast.wav
const std::vector<SoundSpec>& sounds();

eng::PcmData homeMusic();
eng::PcmData battleMusic();
eng::PcmData chop();
eng::PcmData hit();
eng::PcmData button();
eng::PcmData arrow();
eng::PcmData cannon();
eng::PcmData coin();
eng::PcmData bone();
eng::PcmData blast();  // the exploding skeleton

} // namespace sfx
