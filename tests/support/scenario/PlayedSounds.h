#pragma once

#include "engine/audio/NullSoundPlayer.h"

#include <string>
#include <vector>

namespace veltrino::support {

// Plays nothing and keeps the name of every sound the game played, in order.
class PlayedSounds final : public engine::SoundPlayer {
public:
    void addSound(std::string name) { known_.addSound(std::move(name)); }

    std::shared_ptr<engine::SoundChannel> play(std::string_view name, double startOffsetSeconds = 0.0,
                                               int loops = 0, double volume = 1.0) override {
        auto channel = known_.play(name, startOffsetSeconds, loops, volume);  // refuses unknown names
        played_.emplace_back(name);
        return channel;
    }
    void stopAll() override { known_.stopAll(); }
    [[nodiscard]] bool hasSound(std::string_view name) const override { return known_.hasSound(name); }

    [[nodiscard]] const std::vector<std::string>& played() const { return played_; }

private:
    engine::NullSoundPlayer known_;
    std::vector<std::string> played_;
};

}  // namespace veltrino::support
