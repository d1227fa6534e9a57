/*
 * Asks a stage which object lies under a point, using a four-by-four board of named pads. A hit
 * resolves to a pad, to the stage itself when no object takes the point, or to nothing off the
 * stage. The tests cover edges and gaps, the properties that take an object out of hit testing,
 * and the effect of child order and transforms.
 */
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/screens/Stage.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

// A board of sixteen 150-unit pads with 20-unit gaps, its top-left pad at (25, 300).
constexpr float kPad = 150.f, kGap = 20.f, kLeft = 25.f, kTop = 300.f;

struct Board {
    Stage stage;
    std::shared_ptr<Sprite> grid = std::make_shared<Sprite>();
    // Plain pointers into the grid, which owns the pads; they hold as long as the pads stay its
    // children.
    std::vector<Quad*> pads;

    Board() {
        grid->setPosition(kLeft, kTop);
        // Pad 5 is row 1, column 1, so it sits at (170, 170) in the grid and at (195, 470) on the
        // stage.
        for (int i = 0; i < 16; ++i) {
            auto pad = std::make_shared<Quad>(kPad, kPad);
            pad->setName("pad" + std::to_string(i));
            const int row = i / 4;
            const int column = i % 4;
            pad->setPosition(static_cast<float>(column) * (kPad + kGap),
                             static_cast<float>(row) * (kPad + kGap));
            pads.push_back(&grid->addChild(pad));
        }
        stage.screenLayer().addChild(grid);
    }
    [[nodiscard]] std::string hitName(float x, float y) {
        DisplayObject* hit = stage.hitTest({x, y});
        // The stage is told apart by address, so it needs no name of its own.
        return hit == nullptr ? "nothing" : hit == &stage ? "stage" : hit->name();
    }
};

TEST(HitTest, PadEdgesAndGapsOfTheBoard) {
    struct Case {
        float x, y;
        const char* expected;
    };
    // One step is 170 units, so pad 15 ends at x = 25 + 510 + 150 = 685 and y = 300 + 510 + 150 =
    // 960. Edges belong to the pad: 685 hits it, 685.5 does not.
    const float step = kPad + kGap;
    const Case cases[] = {
        {kLeft + 75.f, kTop + 75.f, "pad0"},
        {kLeft, kTop, "pad0"},                                           // top-left corner
        {kLeft + kPad, kTop + kPad, "pad0"},                             // bottom-right corner
        {kLeft - 0.5f, kTop + 75.f, "stage"},                            // just left of the board
        {kLeft + kPad + 0.5f, kTop + 75.f, "stage"},                     // gap between pads 0 and 1
        {kLeft + kPad + kGap / 2.f, kTop + kPad + kGap / 2.f, "stage"},  // where four gaps meet
        {kLeft + step, kTop + 75.f, "pad1"},                             // left edge of pad 1
        {kLeft + 75.f, kTop + kPad + 0.5f, "stage"},                     // gap between pads 0 and 4
        {kLeft + 75.f, kTop + step, "pad4"},                             // top edge of pad 4
        {kLeft + 3 * step + kPad, kTop + 3 * step + kPad, "pad15"},
        {kLeft + 3 * step + kPad + 0.5f, kTop + 3 * step + 75.f, "stage"},
        {-1.f, -1.f, "nothing"},  // off the stage (a bar)
    };
    Board board;
    for (const Case& c : cases) {
        EXPECT_EQ(board.hitName(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
    }
}

// A hidden object lets the touch fall through to the stage, and hiding the grid hides its pads
// with it.
TEST(HitTest, WhatHidesAnObjectFromTouches) {
    struct Case {
        const char* what;
        void (*change)(Board&);
    };
    const Case cases[] = {
        {"untouchable container", [](Board& b) { b.grid->setTouchable(false); }},
        {"invisible container", [](Board& b) { b.grid->setVisible(false); }},
        {"transparent container", [](Board& b) { b.grid->setAlpha(0.f); }},
        {"untouchable pad", [](Board& b) { b.pads[0]->setTouchable(false); }},
        {"invisible pad", [](Board& b) { b.pads[0]->setVisible(false); }},
        {"transparent pad", [](Board& b) { b.pads[0]->setAlpha(0.f); }},
    };
    for (const Case& c : cases) {
        // Built anew for each case so that one change cannot mask the next.
        Board board;
        c.change(board);
        EXPECT_EQ(board.hitName(kLeft + 75.f, kTop + 75.f), "stage") << c.what;
    }
    // Only full transparency hides: an alpha of 0.01 still takes touches.
    Board faint;
    faint.pads[0]->setAlpha(0.01f);
    EXPECT_EQ(faint.hitName(kLeft + 75.f, kTop + 75.f), "pad0");
}

TEST(HitTest, TopmostChildWinsAndTransformsApply) {
    Board board;
    auto cover = std::make_shared<Quad>(10.f, 10.f);
    cover->setName("cover");
    cover->setPivot(5.f, 5.f);
    cover->setScale(4.f);  // 40 units wide around its centre
    cover->setRotation(std::numbers::pi_v<float> / 4.f);
    // Added after the sixteen pads, so it is drawn and hit before them; its position is in grid
    // units, the centre of pad 0.
    board.grid->addChild(cover);
    cover->setPosition(75.f, 75.f);

    EXPECT_EQ(board.hitName(kLeft + 75.f, kTop + 75.f), "cover");
    // The diamond reaches about 28 units along the axes but not into the corners of its bounds.
    EXPECT_EQ(board.hitName(kLeft + 75.f + 27.f, kTop + 75.f), "cover");
    // Half the diagonal is 20 * 1.414, about 28.3. A point 18 along both axes lies inside the
    // bounds, but 18 + 18 = 36 exceeds 28.3, so it misses the diamond and reaches the pad.
    EXPECT_EQ(board.hitName(kLeft + 75.f + 18.f, kTop + 75.f + 18.f), "pad0");

    // Index 0 puts the cover beneath every pad.
    board.grid->setChildIndex(*cover, 0);
    EXPECT_EQ(board.hitName(kLeft + 75.f, kTop + 75.f), "pad0");
}

}  // namespace
}  // namespace veltrino::engine
