#pragma once

namespace veltrino::sdl {

// A rectangle on the desktop, in screen coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenArea&) const = default;
};

// Which part of the screen a window takes: all of it, or one half, so two fit side by side.
enum class ScreenPart { Whole, LeftHalf, RightHalf };

// Where a window of the given largest size goes in the usable part of a display: as large as its
// shape allows up to that size, leaving room for the frame the desktop draws around it, centred in
// its part of the screen.
ScreenArea placeWindow(ScreenArea usable, ScreenPart part, int largestWidth, int largestHeight);

}  // namespace veltrino::sdl
