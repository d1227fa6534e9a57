#pragma once

#include "engine/audio/SoundPlayer.h"

#include <set>
#include <string>

namespace veltrino::engine {

// For headless runs: knows the sound names it was given and plays nothing.
class NullSoundPlayer final : public SoundPlayer {
public:
    void addSound(std::string name);

    std::shared_ptr<SoundChannel> play(std::string_view name, double startOffsetSeconds = 0.0, int loops = 0,
                                       double volume = 1.0) override;
    std::shared_ptr<SoundChannel> playHeld(std::string_view name, double volume = 1.0) override {
        return play(name, 0.0, 0, volume);
    }
    void stopAll() override {}
    [[nodiscard]] bool hasSound(std::string_view name) const override;

private:
    std::set<std::string, std::less<>> names_;
};

}  // namespace veltrino::engine
