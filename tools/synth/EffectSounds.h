#pragma once

#include "tools/synth/Sound.h"

namespace veltrino::tools {

Sound clickSound();              // every button
Sound boomSound();               // a wrong beat, a lost challenge
Sound successSound();            // a replay done, a challenge won
Sound itemSelectSound();         // a power-up chosen
Sound itemDeselectSound();       // a power-up given back
Sound coinSound(int variant);    // 0 or 1: coins paid or awarded
Sound failSound(int variant);    // 0, 1 or 2: three flavours of "not quite"
Sound countdownToneSound();      // one tick of the 3-2-1 countdown
Sound redemptionTickerSound();   // the challenge's ticking bed; loops seamlessly
Sound redemptionSuccessSound();  // the challenge won, stereo fanfare

}  // namespace veltrino::tools
