#pragma once

#include "tools/synth/Sound.h"

namespace veltrino::tools {

inline constexpr int kPadCount = 16;

// Pad n (1 to 16) plays the n-th step of a major pentatonic scale rising from G3: any
// handful of pads sounds consonant together, whatever order a player picks.
double padFrequency(int pad);

Sound chipPadSound(int pad);   // the 8-bit set
Sound synthPadSound(int pad);  // the softer synthesiser set, stereo

}  // namespace veltrino::tools
