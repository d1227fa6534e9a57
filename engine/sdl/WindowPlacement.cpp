#include "engine/sdl/WindowPlacement.h"

#include <algorithm>

namespace veltrino::sdl {

namespace {

// Room for the title bar and borders, which the usable bounds do not leave out; a window's position
// is that of what it shows, inside them.
constexpr int kBorder = 8;
constexpr int kTitleBar = 40;

}  // namespace

ScreenArea placeWindow(ScreenArea usable, ScreenPart part, int largestWidth, int largestHeight) {
    if (part != ScreenPart::Whole) {
        const int half = usable.width / 2;
        if (part == ScreenPart::RightHalf) usable.x += usable.width - half;
        usable.width = half;
    }
    const int roomWidth = std::max(1, usable.width - 2 * kBorder);
    const int roomHeight = std::max(1, usable.height - kTitleBar - kBorder);
    ScreenArea window{0, 0, largestWidth, largestHeight};
    // Shrunk to whichever side is shorter, keeping the shape.
    if (window.width > roomWidth || window.height > roomHeight) {
        if (static_cast<long>(roomWidth) * largestHeight <= static_cast<long>(roomHeight) * largestWidth) {
            window.width = roomWidth;
            window.height =
                std::max(1, static_cast<int>(static_cast<long>(roomWidth) * largestHeight / largestWidth));
        } else {
            window.height = roomHeight;
            window.width =
                std::max(1, static_cast<int>(static_cast<long>(roomHeight) * largestWidth / largestHeight));
        }
    }
    window.x = usable.x + kBorder + (roomWidth - window.width) / 2;
    window.y = usable.y + kTitleBar + (roomHeight - window.height) / 2;
    return window;
}

}  // namespace veltrino::sdl
