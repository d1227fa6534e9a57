// Each control drawn by the real SDL renderer, offscreen, with the game's fonts and pictures, and
// saved as a PNG to look at.
#include "engine/assets/TextFile.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/formats/TextureAtlasXml.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/text/FontDescriptor.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStepping.h"
#include "engine/widgets/DialogManager.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/ScrollContainer.h"
#include "engine/widgets/TextButton.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/ToastManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veltrino::sdl {
namespace {

using namespace veltrino::engine;

const std::filesystem::path kAssets = VELTRINO_ASSET_DIR;
const std::filesystem::path kOutput = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "screenshots";

// Sets up an offscreen 720 by 1184 screen with a stage, fonts and a manual clock. A test puts its
// controls on the stage, then calls shoot() to let time pass and save the picture.
class WidgetScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setStage(&stage);
        loop.window().setBackgroundColor(Stage::kDefaultColor);
        std::filesystem::create_directories(kOutput);
        // Font pages become textures on the screen's device, so the screen must exist before this
        // call.
        fonts = {loadFont("RobotoRegularFont"), loadFont("RobotoBoldFont")};
        // A stand-in screen behind the controls: a heading and a strip of colour, as screens have.
        auto band = std::make_shared<Quad>(720.f, 180.f);
        band->setGradient(0x34386E, 0x15162F);
        stage.screenLayer().addChild(band);
        auto heading = std::make_shared<TextField>(720.f, 180.f, "Current Games", fonts.bold, 56.f, 0xFFFFFF);
        stage.screenLayer().addChild(heading);
    }
    // Reads the .fnt file, then loads the page pictures it names from the same folder. The regions
    // are kept in the order in which the descriptor lists its pages.
    std::shared_ptr<const BitmapFont> loadFont(const std::string& name) {
        const std::filesystem::path fnt = kAssets / "fonts" / (name + ".fnt");
        FontDescriptor descriptor = parseFontDescriptor(readTextFile(fnt), fnt.string());
        std::vector<TextureRegion> pages;
        for (const std::string& page : descriptor.pages) pages.push_back(picture(fnt.parent_path() / page));
        // The descriptor may be moved only here, after the loop has read its page names.
        return std::make_shared<const BitmapFont>(std::move(descriptor), std::move(pages), fnt.string());
    }
    // Uploads the PNG as a texture and returns a region that covers all of it, from 0, 0 to its
    // full width and height.
    TextureRegion picture(const std::filesystem::path& png) {
        const PixelImage image = loadPng(png);
        return {screen->device().createTexture(image.width, image.height, image.rgba.data()), 0, 0,
                image.width, image.height};
    }
    // Finds a named frame in an atlas, whose .xml and .png share a base name, and returns that
    // part of the page's texture. The picture is loaded anew on each call, so two frames of one
    // atlas get two textures.
    TextureRegion frame(const std::string& atlas, const std::string& name) {
        TextureRegion page = picture(kAssets / "textures" / (atlas + ".png"));
        for (const AtlasSubTexture& sub :
             parseTextureAtlasXml(readTextFile(kAssets / "textures" / (atlas + ".xml"))).subTextures) {
            if (sub.name == name) return {page.texture, sub.x, sub.y, sub.width, sub.height};
        }
        // Marks the test as failed but lets it go on; with the whole page as the region, a picture
        // can still be drawn and saved.
        ADD_FAILURE() << "no frame " << name;
        return page;
    }
    // The clock is manual, so time moves on only here: advancing it by 1.0 gives animations on the
    // frame juggler time to play before the picture is taken. The pixels are returned as well as
    // saved, for tests that check a few of them.
    PixelImage shoot(const std::string& name) {
        advanceFrames(frames, clock, 1.0);
        PixelImage image = loop.screenshot();
        savePng(image, kOutput / (name + ".png"));
        return image;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so SDL is running before the screen is made and stops after it, and loop is built
    // when screen and frames already exist.
    SdlContext sdl{false};
    std::unique_ptr<SdlScreen> screen = SdlScreen::offscreen(720, 1184);
    ManualClock clock;
    FrameLoop frames{clock};
    SdlMainLoop loop{*screen, frames};
    Stage stage;
    WidgetFonts fonts;
};

TEST_F(WidgetScreenshots, AlertDialogWithMarkupAndTwoButtons) {
    DialogManager dialogs(stage, frames.juggler(), fonts, Platform{"Desktop"});
    DialogRequest request;
    request.title = "Update required.";
    request.message =
        "Please take a second and <b>update Veltrino</b>.<br/><br/>Some changes break the game when only one "
        "of two friends has them.<br/><br/>It takes a few seconds, and <b>updates are free</b> anyway!";
    request.buttons = {"UPDATE NOW", "Later"};
    dialogs.show(request);
    const PixelImage image = shoot("dialog");
    // A point at the left edge and far below the 180 high heading band, so it shows plain
    // background and not the card. Index 0 is the red byte of the RGBA pixel.
    const std::uint8_t* corner = image.at(5, 1100);
    EXPECT_LT(corner[0], 0xEF) << "the stage is dimmed behind the card";
    // 360 is half of the 720 width, which puts this point on the card's middle column.
    const std::uint8_t* card = image.at(360, 470);
    EXPECT_GT(card[0], 0xD0) << "the card is light";
}

TEST_F(WidgetScreenshots, AlertDialogWithALongMessageScrolls) {
    DialogManager dialogs(stage, frames.juggler(), fonts, Platform{"Desktop"});
    DialogRequest request;
    request.title = "Couldn't create account.";
    std::string message = "Maybe because:";
    // Repeats the paragraph eight times to make a message long enough to scroll.
    for (int i = 0; i < 8; ++i) {
        message +=
            "<br/><br/>\u2022Username is already in use, or the e-mail belongs to an account made with "
            "Facebook last time.";
    }
    request.message = message;
    dialogs.show(request);
    // current() is asked for only after show(), when there is a dialog to return. The wheel turns
    // before the frames advance, so the saved picture shows the message already moved.
    dialogs.current()->messageView().scrollByWheel(-2.f);
    shoot("dialog_long");
}

TEST_F(WidgetScreenshots, Toast) {
    ToastManager toasts(stage.overlayLayer(), frames.juggler(), fonts, stage.stageWidth(),
                        stage.stageHeight());
    toasts.show("Connecting Facebook...\nPlease wait.");
    const PixelImage image = shoot("toast");
    // The point is the middle column at y = 1184 - 150 - 30 = 1004. A red value under 0x80, or
    // 128, tells the dark pill from a light background.
    EXPECT_LT(image.at(360, 1184 - 150 - 30)[0], 0x80) << "the dark pill near the bottom";
}

TEST_F(WidgetScreenshots, TextInputs) {
    KeyboardFocus focus(stage);
    // Adds one input and returns it, so that the caller can go on to change its state. At x = 80 a
    // width of 560 leaves 80 on the right of the 720 wide stage; rows 120 apart with a height of
    // 84 leave gaps of 36.
    const auto add = [&](float y, const std::string& prompt) {
        auto input = std::make_shared<TextInput>(560.f, 84.f, fonts, focus, frames.juggler());
        input->setPosition(80.f, y);
        input->setPrompt(prompt);
        stage.screenLayer().addChild(input);
        return input;
    };
    // Nothing more is set on this one, so it shows the state with a prompt and no text.
    add(260.f, "username");
    auto email = add(380.f, "email");
    email->setText("player.one@veltrino.example");
    auto password = add(500.f, "password");
    password->setDisplayAsPassword(true);
    password->setText("s3cret");
    auto disabled = add(620.f, "Search friends");
    disabled->setEnabled(false);
    auto focused = add(740.f, "search");
    focused->setFocus();
    // The bytes C3 AB are one character in UTF-8, so this types "Zoë" and also tries a glyph
    // outside ASCII.
    focused->textInput("Zo\xC3\xAB");
    shoot("text_inputs");
    // The inputs were built with focus, which is local to this test, while the stage belongs to
    // the fixture and lives longer. Taking them off the stage lets them be destroyed before focus
    // is.
    stage.screenLayer().removeChildren();
}

TEST_F(WidgetScreenshots, ListWithIconsLabelsAndArrows) {
    auto list = std::make_shared<ListView>(640.f, 900.f, fonts, nullptr, 130.f);
    const TextureRegion arrow = frame("widgets", "listArrow");
    const TextureRegion heart = frame("interface", "heartFull");
    std::vector<ListItem> items;
    const char* names[] = {"Zoe Anzor", "RandomOpponent", "Mika", "Lou Ferreira", "Sam", "Ada", "Kim",
                           "Noor"};
    int n = 1;
    for (const char* name : names) {
        // Name, stage and beats go on three lines of one label; the first item reads "Zoe Anzor",
        // "Stage 1", "3 Beats". The icon starts out empty and the arrow is the same for all.
        ListItem item{
            std::string(name) + "\nStage " + std::to_string(n) + "\n" + std::to_string(n * 3) + " Beats",
            std::nullopt, "", arrow};
        // True for n = 1, 4 and 7, so Zoe Anzor, Lou Ferreira and Kim get a heart and the picture
        // shows rows with and without an icon.
        if (n % 3 == 1) item.icon = heart;
        items.push_back(item);
        ++n;
    }
    list->setItems(items);
    // Selection and scroll position are set after the items they refer to.
    list->setSelectedIndex(1);
    list->setScrollPosition(40.f);
    list->setPosition(40.f, 220.f);
    stage.screenLayer().addChild(list);
    shoot("list");
}

TEST_F(WidgetScreenshots, ScrollColumnOfButtons) {
    auto column = std::make_shared<ScrollContainer>(640.f, 700.f, 28.f);
    column->setPosition(40.f, 220.f);
    const char* captions[] = {"Watch an ad", "Offer wall", "10 coins", "25 coins", "60 coins", "150 coins"};
    bool first = true;
    for (const char* caption : captions) {
        // The first button is 520 wide in the neutral look, and the other five are 440 wide in the
        // confirm look.
        column->addItem(makeTextButton(caption, first ? 520.f : 440.f, 110.f, fonts,
                                       first ? buttonLooks::kNeutral : buttonLooks::kConfirm));
        first = false;
    }
    stage.screenLayer().addChild(column);
    column->scrollByWheel(-1.f);
    shoot("scroll_column");
}

}  // namespace
}  // namespace veltrino::sdl
