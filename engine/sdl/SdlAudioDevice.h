#pragma once

#include <string>

namespace veltrino::sdl {

// What the sound device was opened with.
struct AudioFormat {
    std::string driver;
    int frequency = 0;
    int channels = 0;
    int bufferFrames = 0;
    std::string fallback;  // why the dummy driver stands in for a sound device, when it does

    // One line for the start-up trace: "audio: pulseaudio, 48000 Hz, 2 channels, 256-frame buffer",
    // followed on the dummy driver by why there is no sound.
    [[nodiscard]] std::string describe() const;
};

// Opens the mixer on the system's sound device, or on SDL's dummy driver when there is none (CI,
// a machine without a sound card): the game then runs silently instead of failing. Asks for 48 kHz
// and a 256-frame buffer, short enough that a beat sounds as the pad lights; SDL keeps the mixer's
// blocks at that size and converts behind it when the driver works otherwise, and only a device
// that refuses the size outright is tried with the next larger one.
class SdlAudioDevice {
public:
    static constexpr int kFrequency = 48000;
    static constexpr int kBufferFrames = 256;

    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    [[nodiscard]] const std::string& driver() const { return format_.driver; }
    [[nodiscard]] const AudioFormat& format() const { return format_; }

private:
    AudioFormat format_;
};

}  // namespace veltrino::sdl
