/*
 * Checks placeWindow against exact rectangles for five screens, then against rules that hold for
 * each of them. The rules name what went wrong when an expected rectangle no longer fits.
 */
#include "engine/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrino::sdl {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 888;

// The game's window on the screens people have: never beyond the usable area with its frame,
// never larger than asked, the game's shape kept, and two halves that do not overlap.
TEST(WindowPlacement, FitsTheScreenItOpensOn) {
    struct Case {
        std::string screen;
        ScreenArea usable;
        ScreenPart part;
        ScreenArea expected;
    };
    // On the laptop, a height of 692 gives 692 * 540 / 888 = 420.8, cut to 420, and x is (1366 -
    // 420) / 2 = 473. The halves of the 800-wide screen cover 8 to 392 and 408 to 792.
    const Case cases[] = {
        {"a large screen keeps the asked size", {0, 0, 1920, 1050}, ScreenPart::Whole, {690, 97, 540, 888}},
        {"a 768-high laptop with a panel", {0, 0, 1366, 740}, ScreenPart::Whole, {473, 40, 420, 692}},
        {"800 wide, left half", {0, 0, 800, 1250}, ScreenPart::LeftHalf, {8, 325, 384, 631}},
        {"800 wide, right half", {0, 0, 800, 1250}, ScreenPart::RightHalf, {408, 325, 384, 631}},
        {"a second display further right",
         {1920, 30, 1024, 738},
         ScreenPart::RightHalf,
         {2478, 70, 419, 690}},
    };
    for (const Case& c : cases) {
        const ScreenArea placed = placeWindow(c.usable, c.part, kWidth, kHeight);
        EXPECT_EQ(placed, c.expected)
            << c.screen << ": " << placed.x << "," << placed.y << " " << placed.width << "x" << placed.height;
        EXPECT_GE(placed.x, c.usable.x) << c.screen;
        EXPECT_LE(placed.x + placed.width, c.usable.x + c.usable.width) << c.screen;
        EXPECT_GE(placed.y, c.usable.y + 40) << c.screen << ": no room for the title bar";
        EXPECT_LE(placed.y + placed.height, c.usable.y + c.usable.height) << c.screen;
        EXPECT_LE(placed.width, kWidth) << c.screen;
        // Cross-multiplied to stay in whole numbers. The tolerance is one pixel of width: 420 *
        // 888 and 692 * 540 differ by 720, within 888.
        EXPECT_NEAR(placed.width * kHeight, placed.height * kWidth, kHeight)
            << c.screen << ": not the game's shape";
    }
}

}  // namespace
}  // namespace veltrino::sdl
