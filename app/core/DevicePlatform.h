#pragma once

#include "engine/platform/Platform.h"

#include <optional>
#include <string_view>

namespace veltrino::app {

// The phone platform a desktop run behaves as: which store page, which dialog markup, which push path.
enum class ImitatedPlatform { Android, Ios };

// "android" or "ios"; anything else is none.
[[nodiscard]] std::optional<ImitatedPlatform> imitatedPlatformNamed(std::string_view name);
[[nodiscard]] std::string_view nameOf(ImitatedPlatform platform);

// The device as the game sees it: the system's own name (iOS on a phone that is one), with the
// imitated platform added on a desktop, so that the one rule (iOS when the text names it) decides.
[[nodiscard]] engine::Platform devicePlatform(std::string_view systemName, ImitatedPlatform imitated);

}  // namespace veltrino::app
