#pragma once

#include "engine/text/BitmapFont.h"

#include <cstdint>
#include <memory>

namespace veltrino::engine {

// The two faces every control writes with.
struct WidgetFonts {
    std::shared_ptr<const BitmapFont> regular;
    std::shared_ptr<const BitmapFont> bold;
};

// The game's palette as the controls use it.
namespace widgetColors {
inline constexpr std::uint32_t kInk = 0x1B1D3A;
inline constexpr std::uint32_t kLabel = 0x333333;
inline constexpr std::uint32_t kPrompt = 0x9A9CB4;
inline constexpr std::uint32_t kCardTop = 0xFFFFFF;
inline constexpr std::uint32_t kCardBottom = 0xEEF0FA;
inline constexpr std::uint32_t kAccent = 0x6F7BFF;
inline constexpr std::uint32_t kAccentLight = 0x7FE3FF;
inline constexpr std::uint32_t kSelectedTop = 0xE4F6FF;
inline constexpr std::uint32_t kSelectedBottom = 0xC9E9FF;
inline constexpr std::uint32_t kSeparator = 0xDADCEA;
inline constexpr std::uint32_t kPlaceholder = 0xCFCFD8;
}  // namespace widgetColors

}  // namespace veltrino::engine
