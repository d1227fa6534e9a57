#pragma once

#include <functional>

#include "tools/synth/Sound.h"

namespace veltrino::tools {

// A mono signal as a function of the time since its start; called once per sample, in order.
using Signal = std::function<double(double t)>;

// Adds the signal for `length` seconds from `start`, at `gain`, placed by `pan` (-1 left .. 1 right)
// when the target is stereo. Past the end it wraps round to the start, so loops stay seamless.
void mixIn(Sound& target, double start, double length, double gain, double pan, const Signal& signal);

// The 8-bit voice: a band-limited pulse with a tiny pitch drop at the onset, late vibrato and a
// plucked decay down to `sustain` (0 to 1 of the onset's level), where it stays.
Signal chipVoice(double frequency, double pulseWidth, double decay, double sustain = 0.0);

// The soft synthesiser voice: a detuned saw through a low-pass whose cutoff falls after the onset,
// under a gentle swell and a long tail down to `sustain`, where it stays.
Signal padSynthVoice(double frequency, double detuneCents, double decay, double sustain = 0.0);

// A plain sine with a pluck envelope, for bells and tones.
Signal bellVoice(double frequency, double decay);

// Seeded noise through a band-pass, with a fast decay: clicks and ticks.
Signal noiseTick(unsigned seed, double centreHz, double decay);

}  // namespace veltrino::tools
