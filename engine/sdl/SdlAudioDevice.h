#pragma once

#include <string>

namespace veltrino::sdl {

// Opens the mixer on the system's sound device, or on SDL's dummy driver when there is none (CI,
// a machine without a sound card): the game then runs silently instead of failing.
class SdlAudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    [[nodiscard]] const std::string& driver() const { return driver_; }

private:
    std::string driver_;
};

}  // namespace veltrino::sdl
