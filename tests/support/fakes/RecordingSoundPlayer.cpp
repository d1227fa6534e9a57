/*
 * Records sound requests instead of playing them. Each play creates a channel that is only a flag,
 * shared between the caller, the play's record and the list of channels handed out, so a stop
 * through any of them shows in the playing names.
 */
#include "tests/support/fakes/RecordingSoundPlayer.h"

#include "engine/assets/AssetError.h"

namespace veltrino::support {

namespace {

// Nothing ends a channel by itself: it counts as playing from creation until stop().
class RecordedChannel final : public engine::SoundChannel {
public:
    void stop() override { playing_ = false; }
    [[nodiscard]] bool isPlaying() const override { return playing_; }

private:
    bool playing_ = true;
};

}  // namespace

void RecordingSoundPlayer::addSound(std::string name) { names_.insert(std::move(name)); }

std::shared_ptr<engine::SoundChannel> RecordingSoundPlayer::play(std::string_view name,
                                                                 double startOffsetSeconds, int loops,
                                                                 double volume) {
    if (!hasSound(name)) throw engine::AssetError(std::string(name), "no such sound");
    auto channel = std::make_shared<RecordedChannel>();
    // The record takes the frame last given to setFrame, so that has to be set before the play.
    plays_.push_back({std::string(name), startOffsetSeconds, loops, volume, channel, frame_, false});
    channels_.push_back(channel);
    return channel;
}

std::shared_ptr<engine::SoundChannel> RecordingSoundPlayer::playHeld(std::string_view name, double volume) {
    auto channel = play(name, 0.0, 0, volume);
    // play() has just appended this sound's record, so the last one is the one to mark.
    plays_.back().held = true;
    return channel;
}

void RecordingSoundPlayer::stopAll() {
    ++stopAllCount_;
    // Goes through channels_ rather than plays_, because clear() empties plays_ while its channels
    // play on.
    for (const auto& channel : channels_) channel->stop();
}

bool RecordingSoundPlayer::hasSound(std::string_view name) const { return names_.find(name) != names_.end(); }

std::vector<std::string> RecordingSoundPlayer::playedNames() const {
    std::vector<std::string> names;
    for (const Play& play : plays_) names.push_back(play.name);
    return names;
}

std::vector<std::string> RecordingSoundPlayer::playingNames() const {
    std::vector<std::string> names;
    for (const Play& play : plays_) {
        if (play.channel->isPlaying()) names.push_back(play.name);
    }
    return names;
}

}  // namespace veltrino::support
