#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <stdexcept>

namespace veltrino::sdl {

namespace {

constexpr int kLargestBufferFrames = 4096;

bool hasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

// SDL tries ALSA when no sound server answers, and on a machine without a sound card ALSA prints
// some forty lines of errors before it gives up (sndio, which reaches the card through ALSA, a few
// more). Unless a driver was asked for, SDL's list then goes without both.
void leaveOutAlsaWithoutACard() {
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr || hasSoundCard()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy")
            continue;  // the last two only on demand
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "dummy" : drivers.c_str());
}

// The buffer size the mixer was opened with, or 0 when the device refused every size.
int openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    for (int frames = SdlAudioDevice::kBufferFrames; frames <= kLargestBufferFrames; frames *= 2) {
        // The buffer size may not change: the driver's own rate and layout are taken as they come.
        if (Mix_OpenAudioDevice(SdlAudioDevice::kFrequency, AUDIO_S16SYS, 2, frames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0)
            return frames;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

}  // namespace

std::string AudioFormat::describe() const {
    return "audio: " + driver + ", " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
           " channels, " + std::to_string(bufferFrames) + "-frame buffer" +
           (fallback.empty() ? "" : " (no sound device: " + fallback + "; continuing without sound)");
}

SdlAudioDevice::SdlAudioDevice() {
    leaveOutAlsaWithoutACard();
    format_.bufferFrames = openMixer();
    if (format_.bufferFrames == 0) {
        format_.fallback = SDL_GetError();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        format_.bufferFrames = openMixer();
        if (format_.bufferFrames == 0)
            throw std::runtime_error(std::string("cannot open the dummy audio driver: ") + SDL_GetError());
    }
    const char* name = SDL_GetCurrentAudioDriver();
    format_.driver = name != nullptr ? name : "";
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&format_.frequency, &sampleFormat, &format_.channels);
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace veltrino::sdl
