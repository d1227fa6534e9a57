#pragma once

#include "engine/audio/SoundPlayer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace veltrino::support {

// A sound player that plays nothing and keeps every request. Like the real one it refuses a name it
// was never given; channels play until stopped, one by one or all at once.
class RecordingSoundPlayer final : public engine::SoundPlayer {
public:
    struct Play {
        std::string name;
        double startOffsetSeconds;
        int loops;
        double volume;
        std::shared_ptr<engine::SoundChannel> channel;
        std::uint64_t frame;  // of the game's loop, as the owner counts them
        bool held = false;    // played for as long as it is held (playHeld)
    };

    void addSound(std::string name);

    std::shared_ptr<engine::SoundChannel> play(std::string_view name, double startOffsetSeconds = 0.0,
                                               int loops = 0, double volume = 1.0) override;
    std::shared_ptr<engine::SoundChannel> playHeld(std::string_view name, double volume = 1.0) override;
    void stopAll() override;
    [[nodiscard]] bool hasSound(std::string_view name) const override;

    [[nodiscard]] const std::vector<Play>& plays() const { return plays_; }
    // The names in the order they were played.
    [[nodiscard]] std::vector<std::string> playedNames() const;
    // The names of the channels still playing.
    [[nodiscard]] std::vector<std::string> playingNames() const;
    [[nodiscard]] int stopAllCount() const { return stopAllCount_; }
    // Forgets what was played; channels still playing keep playing.
    void clear() { plays_.clear(); }
    // A loop that counts its iterations tells each one here, so a play shows which it came in.
    void setFrame(std::uint64_t frame) { frame_ = frame; }

private:
    std::set<std::string, std::less<>> names_;
    std::vector<Play> plays_;
    std::vector<std::shared_ptr<engine::SoundChannel>> channels_;  // every one ever handed out
    int stopAllCount_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace veltrino::support
