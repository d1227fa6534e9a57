#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/TimerQueue.h"

namespace veltrino::engine {
class SoundChannel;
class SoundPlayer;
}  // namespace veltrino::engine

namespace veltrino::app {

class ProfileStore;

// The pads' beat sounds. The set in force lives in the profile record (`beatSoundName`), read at
// every play, so a style chosen on one screen holds on the next.
class GameBoardSoundsManager {
public:
    static constexpr std::string_view VeltrinoSound_8Bit = "8Bit";
    static constexpr std::string_view VeltrinoSound_blipSideSynth = "blipSideSynth";

    struct PadSound {
        std::string name;
        double volume = 1.0;
    };
    // The asset and volume of pad `pad` (1 to 16) in set `setName`; an empty name is the 8-bit set.
    [[nodiscard]] static PadSound padSound(std::string_view setName, int pad);

    // `inRedemptionChallenge` tells stopBeatSound() to leave the challenge's own sounds playing.
    GameBoardSoundsManager(engine::SoundPlayer& sounds, ProfileStore& store, engine::TimerQueue& timers,
                           std::function<bool()> inRedemptionChallenge);
    ~GameBoardSoundsManager();
    GameBoardSoundsManager(const GameBoardSoundsManager&) = delete;
    GameBoardSoundsManager& operator=(const GameBoardSoundsManager&) = delete;

    // Writes the store only when the stored name differs (or is missing).
    void setBeatSoundName(std::string_view name);

    // durMillis 0: pad `beatNo` in the set in force, held as the current beat sound until stopped.
    // Otherwise the 8-bit sound of the pad, whatever the set, stopped by its own timer.
    void playBeatSound(int beatNo, double durMillis = 0);
    // Stops the current beat sound and, outside the redemption challenge, every sound playing.
    void stopBeatSound();

private:
    engine::SoundPlayer& sounds_;
    ProfileStore& store_;
    engine::TimerQueue& timers_;
    std::function<bool()> inRedemptionChallenge_;
    std::shared_ptr<engine::SoundChannel> soundChan_;
    std::vector<std::shared_ptr<engine::SoundChannel>> held_;  // every pad sound since the last stop
};

}  // namespace veltrino::app
