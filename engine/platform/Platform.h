#pragma once

#include <string>

namespace veltrino::engine {

// What the game knows of the device it runs on.
struct Platform {
    std::string manufacturer;

    // The manufacturer text names iOS; everything else, the desktop included, takes the Android path.
    [[nodiscard]] bool isIos() const { return manufacturer.find("iOS") != std::string::npos; }
};

}  // namespace veltrino::engine
