/*
 * Stands in for audio by keeping a set of names: play checks the name against it and hands back a
 * channel that is already finished. Offset, loops and volume are ignored.
 */
#include "engine/audio/NullSoundPlayer.h"

#include "engine/assets/AssetError.h"

namespace veltrino::engine {

namespace {

class SilentChannel final : public SoundChannel {
public:
    void stop() override {}
    [[nodiscard]] bool isPlaying() const override { return false; }
};

}  // namespace

void NullSoundPlayer::addSound(std::string name) { names_.insert(std::move(name)); }

std::shared_ptr<SoundChannel> NullSoundPlayer::play(std::string_view name, double /*startOffsetSeconds*/,
                                                    int /*loops*/, double /*volume*/) {
    if (!hasSound(name)) throw AssetError(std::string(name), "no such sound");
    // Never null, so callers can use the channel without a check.
    return std::make_shared<SilentChannel>();
}

bool NullSoundPlayer::hasSound(std::string_view name) const { return names_.find(name) != names_.end(); }

}  // namespace veltrino::engine
