#pragma once

#include "engine/display/Button.h"
#include "engine/widgets/WidgetStyle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace veltrino::engine {

// The glossy pill of the game's buttons: light to dark body, a darker lip below, an ink rim.
struct ButtonLook {
    std::uint32_t light, dark, lip;
};

namespace buttonLooks {
inline constexpr ButtonLook kNeutral{0x7FD8FF, 0x1E6FE0, 0x123F86};
inline constexpr ButtonLook kConfirm{0x9BF28A, 0x1EA84A, 0x0E5A25};
}  // namespace buttonLooks

// A Button drawn from shapes with a bold white caption: it presses, dims when disabled and goes
// through the process-wide trigger hook like every picture button.
[[nodiscard]] std::shared_ptr<Button> makeTextButton(const std::string& caption, float width, float height,
                                                     const WidgetFonts& fonts, ButtonLook look);

}  // namespace veltrino::engine
