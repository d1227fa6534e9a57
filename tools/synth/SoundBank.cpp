#include "tools/synth/SoundBank.h"

#include "tools/synth/Dsp.h"
#include "tools/synth/EffectSounds.h"
#include "tools/synth/PadSounds.h"

namespace veltrino::tools {
namespace {

constexpr double kPeak = 0.89;  // -1 dBFS: headroom for the resampler and the mixer

// Where each set's sustain loop starts: past the onset, the pluck and the bell, all died down to the
// steady level; the last quarter second before the end fades into what precedes the start.
constexpr double kChipLoopStart = 0.8, kSynthLoopStart = 1.25, kLoopCrossfade = 0.25;

std::vector<NamedSound> padSet(const std::string& setName, Sound (*make)(int), double loopStart) {
    std::vector<NamedSound> set;
    std::vector<Sound*> group;
    for (int pad = 1; pad <= kPadCount; ++pad) {
        set.push_back({"VeltrinoSound_" + setName + "_beat" + std::to_string(pad), make(pad)});
    }
    for (NamedSound& s : set) {
        removeDc(s.sound);
        fadeEnds(s.sound);
        sustainLoop(s.sound, loopStart, kLoopCrossfade);
        group.push_back(&s.sound);
    }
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
    std::vector<NamedSound> bank = padSet("8Bit", chipPadSound, kChipLoopStart);
    for (NamedSound& s : padSet("blipSideSynth", synthPadSound, kSynthLoopStart))
        bank.push_back(std::move(s));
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
