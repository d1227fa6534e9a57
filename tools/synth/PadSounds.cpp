#include "tools/synth/PadSounds.h"

#include <cmath>

#include "tools/synth/Dsp.h"
#include "tools/synth/Voices.h"

namespace veltrino::tools {
namespace {

constexpr double kLowestPadHz = 196.0;  // G3
constexpr int kScaleSteps[] = {0, 2, 4, 7, 9};

// High notes sound louder and harsher at the same amplitude; bring them down a little.
double loudnessTrim(double frequency) { return std::pow(frequency / kLowestPadHz, -0.3); }

}  // namespace

double padFrequency(int pad) {
    const int index = pad - 1;
    const int octave = index / 5;
    return kLowestPadHz * semitones(12.0 * octave + kScaleSteps[index % 5]);
}

// A pad sounds for as long as it is held: after the pluck each voice settles on a steady level, and
// the end of the sound is a loop that a held play repeats until the finger lifts.
Sound chipPadSound(int pad) {
    const double f = padFrequency(pad);
    Sound sound(1, 1.3);
    const double trim = loudnessTrim(f);
    mixIn(sound, 0.0, 1.3, 0.55 * trim, 0.0, chipVoice(f, 0.25, 0.32, 0.3));
    // An octave-down square gives the thin pulse some body without muddying the chord.
    mixIn(sound, 0.0, 1.3, 0.25 * trim, 0.0, chipVoice(f / 2.0, 0.5, 0.22, 0.3));
    return sound;
}

Sound synthPadSound(int pad) {
    const double f = padFrequency(pad);
    Sound sound(2, 1.8);
    const double trim = loudnessTrim(f);
    mixIn(sound, 0.0, 1.8, 0.5 * trim, -0.55, padSynthVoice(f, -8.0, 0.6, 0.35));
    mixIn(sound, 0.0, 1.8, 0.5 * trim, 0.55, padSynthVoice(f, 8.0, 0.6, 0.35));
    mixIn(sound, 0.0, 1.8, 0.18 * trim, 0.0, bellVoice(f * 2.0, 0.35));
    return sound;
}

}  // namespace veltrino::tools
