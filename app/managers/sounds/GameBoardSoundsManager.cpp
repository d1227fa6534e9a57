#include "app/managers/sounds/GameBoardSoundsManager.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/audio/SoundPlayer.h"

namespace veltrino::app {

namespace {
constexpr double k8BitVolume = 0.19;
constexpr double kSynthVolume = 0.3;
}  // namespace

// padSound("blipSideSynth", 3) gives "VeltrinoSound_blipSideSynth_beat3" at 0.3. Sets other than
// that and the 8-bit one play at full volume. The pad number is not checked.
GameBoardSoundsManager::PadSound GameBoardSoundsManager::padSound(std::string_view setName, int pad) {
    const std::string number = std::to_string(pad);
    if (setName.empty() || setName == VeltrinoSound_8Bit)
        return {"VeltrinoSound_8Bit_beat" + number, k8BitVolume};
    const double volume = setName == VeltrinoSound_blipSideSynth ? kSynthVolume : 1.0;
    return {"VeltrinoSound_" + std::string(setName) + "_beat" + number, volume};
}

GameBoardSoundsManager::GameBoardSoundsManager(engine::SoundPlayer& sounds, ProfileStore& store,
                                               engine::TimerQueue& timers,
                                               std::function<bool()> inRedemptionChallenge)
    : sounds_(sounds),
      store_(store),
      timers_(timers),
      inRedemptionChallenge_(std::move(inRedemptionChallenge)) {
    // Gives the record a name on first use; an empty stored text counts as missing here.
    if (!store_.isSet(profile_keys::beatSoundName)) store_.set(profile_keys::beatSoundName, "8Bit");
}

GameBoardSoundsManager::~GameBoardSoundsManager() {
    // A held sound would outlast the board: whatever is still held ends with it.
    for (const auto& channel : held_) channel->stop();
}

void GameBoardSoundsManager::setBeatSoundName(std::string_view name) {
    if (store_.isSet(profile_keys::beatSoundName) && store_.text(profile_keys::beatSoundName) == name) return;
    store_.set(profile_keys::beatSoundName, std::string(name));
}

void GameBoardSoundsManager::playBeatSound(int beatNo, double durMillis) {
    if (durMillis != 0) {
        const PadSound sound = padSound(VeltrinoSound_8Bit, beatNo);
        auto channel = sounds_.play(sound.name, 0.0, 0, sound.volume);
        // The timer holds only the channel, which is safe to stop once the player or board is gone.
        timers_.start(durMillis / 1000.0, [channel = std::move(channel)] { channel->stop(); });
        return;
    }
    const PadSound sound = padSound(store_.text(profile_keys::beatSoundName), beatNo);
    // Held: a pad sounds for as long as the finger stays on it, or as long as the beat lasts in a
    // playback, however long that is.
    soundChan_ = sounds_.playHeld(sound.name, sound.volume);
    held_.push_back(soundChan_);
}

void GameBoardSoundsManager::stopBeatSound() {
    if (soundChan_) soundChan_->stop();
    if (!inRedemptionChallenge_()) {
        sounds_.stopAll();
        held_.clear();
    }
}

}  // namespace veltrino::app
