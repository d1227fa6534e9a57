// Each control drawn by the real SDL renderer, offscreen, with the game's fonts and pictures, saved as
// a PNG to look at and probed at points where a fault would show. Points are in screenshot pixels.
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlAssetLoader.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStepping.h"
#include "engine/widgets/AlertDialog.h"
#include "engine/widgets/DialogManager.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/ScrollContainer.h"
#include "engine/widgets/TextButton.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/ToastManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace veltrino::sdl {
namespace {

using namespace veltrino::engine;

const std::filesystem::path kAssets = VELTRINO_ASSET_DIR;
const std::filesystem::path kOutput = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "screenshots";

// Holds a complete offscreen engine for each test. A test adds its control to the stage, takes a
// picture with look() or shoot(), and probes the pixels. The fixed probe points follow from the
// positions and sizes the test sets, so moving a control means moving its probes.
class WidgetScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setStage(&stage);
        loop.window().setBackgroundColor(Stage::kDefaultColor);
        // savePng writes into this folder, so it is made before a test can call shoot().
        std::filesystem::create_directories(kOutput);
        fonts = {assets.loadFontNow(kAssets / "fonts", "RobotoRegularFont"),
                 assets.loadFontNow(kAssets / "fonts", "RobotoBoldFont")};
        // A stand-in screen behind the controls: a heading and a strip of colour, as screens have.
        auto band = std::make_shared<Quad>(720.f, 180.f);
        band->setGradient(0x34386E, 0x15162F);
        stage.screenLayer().addChild(band);
        auto heading = std::make_shared<TextField>(720.f, 180.f, "Current Games", fonts.bold, 56.f, 0xFFFFFF);
        stage.screenLayer().addChild(heading);
    }
    // A frame of the game's texture atlases, loaded the way the game loads them.
    TextureRegion frame(std::string_view name) {
        // The first name not yet known loads the whole textures folder; later calls for names from
        // that folder find them present and skip the load.
        if (!assets.hasTexture(name)) {
            assets.enqueue(kAssets / "textures");
            assets.loadQueueNow();
        }
        return assets.getTexture(name);
    }
    // The clock is manual, so controls get their frames from this step and not from real time.
    // Taking the picture without it would show them before those frames have run.
    PixelImage look() {
        advanceFrames(frames, clock, 1.0);
        return loop.screenshot();
    }
    // Saves before the caller probes anything, so the PNG is there to look at even when an
    // expectation fails.
    PixelImage shoot(const std::string& name) {
        PixelImage image = look();
        savePng(image, kOutput / (name + ".png"));
        return image;
    }
    // The darkest channel in a box: close to the light background when nothing is drawn there.
    static int darkest(const PixelImage& image, int left, int top, int right, int bottom) {
        // Starts at the lightest value, so a box without area gives 0xFF. Right and bottom are
        // exclusive. One dark channel is enough: a pure blue pixel (0, 0, 255) counts as 0.
        int least = 0xFF;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::uint8_t* p = image.at(x, y);
                least = std::min({least, int{p[0]}, int{p[1]}, int{p[2]}});
            }
        }
        return least;
    }
    // Compares the bytes from the start of row top up to the start of row bottom, which is itself
    // left out. Both images must have the same width, and their rows must lie one after another in
    // memory.
    static bool sameRows(const PixelImage& a, const PixelImage& b, int top, int bottom) {
        return std::equal(a.at(0, top), a.at(0, bottom), b.at(0, top));
    }
    // These three compare just two channels and ignore the third, so (0, 200, 200) is both blue
    // and green. The sum is an int and cannot wrap: white fails because 255 is not above 335.
    static bool blue(const std::uint8_t* p) { return p[2] > p[0] + 80; }
    static bool red(const std::uint8_t* p) { return p[0] > p[1] + 80; }
    static bool green(const std::uint8_t* p) { return p[1] > p[0] + 80; }
    // Allows two steps of rounding a channel: 237 to 241 passes, 236 or 242 does not.
    static bool background(const std::uint8_t* p) {
        return std::max({std::abs(p[0] - 0xEF), std::abs(p[1] - 0xEF), std::abs(p[2] - 0xEF)}) <= 2;
    }

    // The order of these members matters. Each is built from ones above it: the loader needs the
    // screen's device and the sounds, the store needs the loader, and the main loop needs the
    // screen and the frame loop. They are destroyed in reverse, so the SDL context goes last.
    SdlContext sdl{false};
    std::unique_ptr<SdlScreen> screen = SdlScreen::offscreen(720, 1184);
    SdlSoundPlayer sounds;
    SdlAssetLoader loader{screen->device(), sounds};
    AssetStore assets{loader, sounds};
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
    // A point near the left edge, outside the card, where the plain background would read 0xEF.
    const std::uint8_t* corner = image.at(5, 1100);
    EXPECT_LT(corner[0], 0xEF) << "the stage is dimmed behind the card";
    const std::uint8_t* card = image.at(360, 470);
    EXPECT_GT(card[0], 0xD0) << "the card is light";
}

TEST_F(WidgetScreenshots, AlertDialogWithALongMessageScrolls) {
    DialogManager dialogs(stage, frames.juggler(), fonts, Platform{"Desktop"});
    DialogRequest request;
    request.title = "Couldn't create account.";
    std::string message = "Maybe because:";
    // Repeated until the message is taller than its box; a message that fits would leave nothing
    // to scroll and the two pictures alike.
    for (int i = 0; i < 8; ++i) {
        message +=
            "<br/><br/>\u2022Username is already in use, or the e-mail belongs to an account made with "
            "Facebook last time.";
    }
    request.message = message;
    dialogs.show(request);
    // Taken before the wheel moves, as the reference for what must stay and what must move.
    const PixelImage top = look();
    dialogs.current()->messageView().scrollByWheel(-2.f);
    const PixelImage scrolled = shoot("dialog_long");
    const AlertDialog& dialog = *dialogs.current();
    // The rectangles below are in stage units and the pictures in pixels, so the fit is worked out
    // for the same 720 by 1184 as the offscreen screen.
    const StageViewport fitted = fitStage(720, 1184);
    const auto row = [&](float stageY) { return static_cast<int>(fitted.toWindow({0.f, stageY}).y); };
    const Rect card = dialog.card().bounds(nullptr);
    const Rect view = dialog.messageView().bounds(nullptr);
    const Rect button = dialog.button(0).bounds(nullptr);
    // The strip between the card's top and the message box, drawn in by 10 units at both ends so
    // that neither edge falls into it.
    EXPECT_TRUE(sameRows(top, scrolled, row(card.y + 10.f), row(view.y - 10.f))) << "the title stays";
    EXPECT_FALSE(sameRows(top, scrolled, row(view.y), row(view.bottom()))) << "the message moves";
    for (const PixelImage* image : {&top, &scrolled}) {
        // The 3 pixels at each end keep the edges of the message box and the button out of the
        // strip. The lower check shows that the text is drawn at all, without which an empty
        // dialog would pass this one.
        EXPECT_GT(darkest(*image, 90, row(view.bottom()) + 3, 630, row(button.y) - 3), 0xD0)
            << "no text spills below the message box";
        EXPECT_LT(darkest(*image, 90, row(view.y), 630, row(view.bottom())), 0x80) << "the message is drawn";
    }
    const Point middle = fitted.toWindow(button.middle());
    EXPECT_TRUE(blue(scrolled.at(static_cast<int>(middle.x), static_cast<int>(middle.y))))
        << "the button is below the message";
}

TEST_F(WidgetScreenshots, Toast) {
    ToastManager toasts(stage.overlayLayer(), frames.juggler(), fonts, stage.stageWidth(),
                        stage.stageHeight());
    toasts.show("Connecting Facebook...\nPlease wait.");
    const PixelImage image = shoot("toast");
    // Halfway across, at row 1004.
    EXPECT_LT(image.at(360, 1184 - 150 - 30)[0], 0x80) << "the dark pill near the bottom";
}

TEST_F(WidgetScreenshots, TextInputs) {
    KeyboardFocus focus(stage);
    const auto add = [&](float y, const std::string& prompt) {
        auto input = std::make_shared<TextInput>(560.f, 84.f, fonts, focus, frames.juggler());
        input->setPosition(80.f, y);
        input->setPrompt(prompt);
        stage.screenLayer().addChild(input);
        return input;
    };
    // Left without text so that its prompt shows; the other fields are compared with it.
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
    // The escapes are the two UTF-8 bytes of one character, so this is three characters in four
    // bytes. The caret probe at x 168 depends on their drawn width and moves if the text changes.
    focused->textInput("Zo\xC3\xAB");
    const PixelImage image = shoot("text_inputs");
    // The inputs were given this test's own focus object, while the stage belongs to the fixture
    // and outlives it. They leave the stage here, once the picture is taken, so that it keeps none
    // of them after focus is gone.
    stage.screenLayer().removeChildren();
    EXPECT_GT(darkest(image, 100, 300, 280, 340), darkest(image, 100, 410, 590, 450) + 60)
        << "a prompt is lighter than typed text";
    // Two bands of one field: letters would reach into the upper one, while dots fill only the
    // lower. Both checks are needed, as an empty field would pass the first alone.
    EXPECT_GT(darkest(image, 100, 520, 190, 536), 0xD0)
        << "the password shows no letter reaching above a dot";
    EXPECT_LT(darkest(image, 100, 539, 190, 547), 0x80) << "the password shows its dots";
    EXPECT_LT(image.at(600, 657)[0] + 10, image.at(600, 317)[0]) << "a disabled field is greyed";
    EXPECT_TRUE(blue(image.at(81, 770))) << "the focused field has a blue border";
    EXPECT_FALSE(blue(image.at(81, 440))) << "an unfocused field has not";
    EXPECT_TRUE(blue(image.at(168, 772))) << "the caret follows the text";
}

TEST_F(WidgetScreenshots, ListWithIconsLabelsAndArrows) {
    auto list = std::make_shared<ListView>(640.f, 900.f, fonts, nullptr, 130.f);
    const TextureRegion arrow = frame("listArrow");
    const TextureRegion heart = frame("heartFull");
    std::vector<ListItem> items;
    const char* names[] = {"Zoe Anzor", "RandomOpponent", "Mika", "Lou Ferreira", "Sam", "Ada", "Kim",
                           "Noor"};
    int n = 1;
    for (const char* name : names) {
        ListItem item{
            std::string(name) + "\nStage " + std::to_string(n) + "\n" + std::to_string(n * 3) + " Beats",
            std::nullopt, "", arrow, ""};
        // Gives items 1, 4 and 7 the icon. Item 4 is probed for it below, and item 2, the selected
        // one, for having none.
        if (n % 3 == 1) item.icon = heart;
        items.push_back(item);
        ++n;
    }
    list->setItems(items);
    list->setSelectedIndex(1);
    // Starts the list off its top, so that rows have something to be clipped at both ends.
    list->setScrollPosition(40.f);
    list->setPosition(40.f, 220.f);
    stage.screenLayer().addChild(list);
    const PixelImage image = shoot("list");
    EXPECT_GT(image.at(400, 340)[2], image.at(400, 340)[0] + 20) << "the selected row is tinted";
    EXPECT_LT(image.at(400, 470)[2], image.at(400, 470)[0] + 5) << "the next row is not";
    EXPECT_TRUE(red(image.at(110, 620))) << "a row with an icon shows it";
    EXPECT_FALSE(red(image.at(110, 380))) << "a row without one shows none";
    for (const int y : {265, 385, 510, 630, 1000}) EXPECT_TRUE(blue(image.at(608, y))) << "arrow at " << y;
    EXPECT_TRUE(background(image.at(400, 236))) << "clipped at the top";
    // Just above the clipped edge a row must still be drawn; without this, a list that ended early
    // would pass the check after it.
    EXPECT_FALSE(background(image.at(400, 1080)));
    EXPECT_TRUE(background(image.at(400, 1100))) << "clipped at the bottom";
}

TEST_F(WidgetScreenshots, ScrollColumnOfButtons) {
    auto column = std::make_shared<ScrollContainer>(640.f, 700.f, 28.f);
    column->setPosition(40.f, 220.f);
    // Six buttons of 110 take 660 of the 700 units before any spacing. The probes count on the
    // first being cut at the top and the last at the bottom, so the number of captions matters.
    const char* captions[] = {"Watch an ad", "Offer wall", "10 coins", "25 coins", "60 coins", "150 coins"};
    bool first = true;
    for (const char* caption : captions) {
        // The first button alone gets the neutral look, probed as blue; the others are probed as
        // green, which tells them apart in the picture.
        column->addItem(makeTextButton(caption, first ? 520.f : 440.f, 110.f, fonts,
                                       first ? buttonLooks::kNeutral : buttonLooks::kConfirm));
        first = false;
    }
    stage.screenLayer().addChild(column);
    column->scrollByWheel(-1.f);
    const PixelImage image = shoot("scroll_column");
    EXPECT_TRUE(blue(image.at(150, 262))) << "the first button, partly scrolled out";
    EXPECT_TRUE(background(image.at(150, 236))) << "clipped at the top";
    EXPECT_TRUE(green(image.at(360, 400)));
    EXPECT_TRUE(green(image.at(360, 890))) << "the last button, cut by the bottom edge";
    EXPECT_TRUE(background(image.at(360, 910))) << "clipped at the bottom";
}

}  // namespace
}  // namespace veltrino::sdl
