/*
 * Translates the imitated platform to and from its lower-case name and builds the device text the
 * engine judges the platform by.
 */
#include "app/core/DevicePlatform.h"

#include <string>

namespace veltrino::app {

std::optional<ImitatedPlatform> imitatedPlatformNamed(std::string_view name) {
    if (name == "android") return ImitatedPlatform::Android;
    if (name == "ios") return ImitatedPlatform::Ios;
    return std::nullopt;
}

std::string_view nameOf(ImitatedPlatform platform) {
    return platform == ImitatedPlatform::Ios ? "ios" : "android";
}

engine::Platform devicePlatform(std::string_view systemName, ImitatedPlatform imitated) {
    std::string manufacturer(systemName);
    // Android adds nothing, so the system's own name then stands unchanged.
    if (imitated == ImitatedPlatform::Ios) manufacturer += " imitating iOS";
    return engine::Platform{manufacturer};
}

}  // namespace veltrino::app
