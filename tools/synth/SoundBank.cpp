/*
 * Renders the sounds and finishes them for writing out, in a fixed order. Pads go through padSet,
 * which levels a whole set together; single effects go through effect, which levels each one
 * alone; the looping sound goes through loop, which only scales it. In each path scaling comes
 * last, so the peak is set on the samples that are kept.
 */
#include "tools/synth/SoundBank.h"

#include "tools/synth/Dsp.h"
#include "tools/synth/EffectSounds.h"
#include "tools/synth/PadSounds.h"

namespace veltrino::tools {
namespace {

constexpr double kPeak = 0.89;  // -1 dBFS: headroom for the resampler and the mixer

std::vector<NamedSound> padSet(const std::string& setName, Sound (*make)(int)) {
    std::vector<NamedSound> set;
    std::vector<Sound*> group;
    for (int pad = 1; pad <= kPadCount; ++pad) {
        set.push_back({"VeltrinoSound_" + setName + "_beat" + std::to_string(pad), make(pad)});
    }
    // Pointers are gathered only once the set has stopped growing; a push_back that reallocates
    // would leave earlier ones dangling.
    for (NamedSound& s : set) {
        removeDc(s.sound);
        fadeEnds(s.sound);
        group.push_back(&s.sound);
    }
    // One gain for the whole group keeps the loudness differences between pads.
    scaleToPeak(group, kPeak);
    return set;
}

NamedSound effect(std::string name, Sound sound) {
    removeDc(sound);
    fadeEnds(sound);
    scaleToPeak({&sound}, kPeak);
    return {std::move(name), std::move(sound)};
}

NamedSound loop(std::string name, Sound sound) {
    // Fading here would leave a dip at each repeat.
    scaleToPeak({&sound}, kPeak);
    return {std::move(name), std::move(sound)};
}

}  // namespace

std::vector<NamedSound> buildSoundBank() {
    std::vector<NamedSound> bank = padSet("8Bit", chipPadSound);
    for (NamedSound& s : padSet("blipSideSynth", synthPadSound)) bank.push_back(std::move(s));
    bank.push_back(effect("click", clickSound()));
    bank.push_back(effect("boom", boomSound()));
    bank.push_back(effect("success", successSound()));
    bank.push_back(effect("itemSelect", itemSelectSound()));
    bank.push_back(effect("itemDeselect", itemDeselectSound()));
    bank.push_back(effect("coin0", coinSound(0)));
    bank.push_back(effect("coin1", coinSound(1)));
    bank.push_back(effect("fail0", failSound(0)));
    bank.push_back(effect("fail1", failSound(1)));
    bank.push_back(effect("fail2", failSound(2)));
    bank.push_back(effect("countdownTone", countdownToneSound()));
    bank.push_back(loop("redemptionBgTicker", redemptionTickerSound()));
    bank.push_back(effect("redemptionSuccess", redemptionSuccessSound()));
    return bank;
}

}  // namespace veltrino::tools
