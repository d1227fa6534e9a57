#include "WidgetFixture.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/widgets/DialogManager.h"
#include "engine/widgets/RichText.h"
#include "engine/widgets/Scroller.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

using ::testing::ElementsAre;

TEST(DialogMarkup, IosTurnsBreaksIntoNewlinesAndDropsBoldWhileAndroidKeepsTheMarkup) {
    struct Case {
        const char* manufacturer;
        const char* markup;
        const char* shown;
    };
    const Case cases[] = {
        {"Apple iOS", "Hi<br/><br/><b>Bold</b> end", "Hi\n\nBold end"},
        {"iOS", "<b>a</b><br/>b</b>", "a\nb"},
        {"Desktop", "Hi<br/><br/><b>Bold</b> end", "Hi<br/><br/><b>Bold</b> end"},
        {"samsung", "<b>x</b>", "<b>x</b>"},
        {"ios", "<br/>", "<br/>"},  // the test is on "iOS" exactly as written
        {"", "plain <i>tag</i>", "plain <i>tag</i>"},
    };
    // The manufacturer only has to contain iOS, case included: "Apple iOS" converts, "ios" does
    // not. On a match, a closing bold tag with no opener is dropped too.
    for (const Case& c : cases) {
        EXPECT_EQ(dialogTextFor(Platform{c.manufacturer}, c.markup), c.shown)
            << c.manufacturer << ": " << c.markup;
    }
}

TEST(DialogMarkup, RunsSwitchFaceAtBoldTagsAndBreakAtBr) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // Neighbouring text of the same face forms one run: the stray closing tag leaves "stray and "
    // whole, and a doubled opening tag yields a single bold run. Empty text gives no runs at all,
    // not one empty run.
    const Case cases[] = {
        {"a <b>bold</b> c", {{"a ", false}, {"bold", true}, {" c", false}}},
        {"one<br/>two<br/><br/>", {{"one\ntwo\n\n", false}}},
        {"<b>open to the end", {{"open to the end", true}}},
        {"stray</b> and <b><b>twice</b>", {{"stray and ", false}, {"twice", true}}},
        {"<i>other</i> <br> tags", {{"<i>other</i> <br> tags", false}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDialogMarkup(c.markup), c.runs) << c.markup;
}

class DialogTest : public WidgetTest {
protected:
    DialogRequest request(const std::string& message, std::vector<std::string> buttons = {"OK"},
                          bool dismissable = true) {
        DialogRequest r;
        r.message = message;
        r.title = "Title";
        r.buttons = std::move(buttons);
        r.dismissable = dismissable;
        // Copies message into the handler, since the parameter is gone by the time the dialog
        // closes. Each close adds one entry, such as "m:0" for the first button or "back:-1" for a
        // dismissal.
        r.onClose = [this, message](int result) { closes.push_back(message + ":" + std::to_string(result)); };
        return r;
    }
    void press(std::size_t button) {
        ASSERT_NE(dialogs.current(), nullptr);
        const Point at = centreOf(dialogs.current()->button(button));
        tap(at.x, at.y);
    }
    RichText& message() {
        return dynamic_cast<RichText&>(*dialogs.current()->messageView().content().childAt(0));
    }

    DialogManager dialogs{stage, frames.juggler(), fonts, Platform{"Desktop"}};
    std::vector<std::string> closes;
};

TEST_F(DialogTest, EachButtonClosesWithItsIndexAndGoesThroughTheClickHook) {
    int clicks = 0;
    const ScopedConnection hook = stage.buttonTriggered().connect([&](Button&) { ++clicks; });
    for (const std::size_t pressed : {0u, 1u}) {
        dialogs.show(request("m", {"Yes", "No"}));
        advance(0.5);
        EXPECT_EQ(stage.findShown("alertButton" + std::to_string(pressed + 1)),
                  &dialogs.current()->button(pressed))
            << "named by its place, first on the left";
        press(pressed);
        EXPECT_EQ(dialogs.current(), nullptr);
    }
    EXPECT_THAT(closes, ElementsAre("m:0", "m:1"));
    EXPECT_EQ(clicks, 2);
}

// Both ways out report -1, a value no button index can take.
TEST_F(DialogTest, BackKeyAndATapOutsideDismissWhenAllowed) {
    dialogs.show(request("back"));
    EXPECT_TRUE(stage.backKey().dispatch());
    dialogs.show(request("outside"));
    advance(0.5);
    tap(20.f, 20.f);
    EXPECT_THAT(closes, ElementsAre("back:-1", "outside:-1"));
    EXPECT_EQ(dialogs.current(), nullptr);
    EXPECT_FALSE(stage.backKey().dispatch()) << "with no dialog the back key goes on to the screen";
}

TEST_F(DialogTest, NonDismissableSwallowsTheBackKeyAndOutsideTapsUntilAButtonIsPressed) {
    dialogs.show(request("update", {"UPDATE NOW"}, false));
    advance(0.5);
    EXPECT_TRUE(stage.backKey().dispatch());
    tap(20.f, 20.f);
    // Inside the card but off the button: nothing either.
    const Rect card = dialogs.current()->card().bounds(nullptr);
    tap(card.x + 10.f, card.y + 10.f);
    EXPECT_TRUE(closes.empty());
    ASSERT_NE(dialogs.current(), nullptr);
    press(0);
    EXPECT_THAT(closes, ElementsAre("update:0"));
}

TEST_F(DialogTest, DialogsQueueInOrderAndOneAskedForOnCloseWaitsBehindTheRest) {
    DialogRequest first = request("A");
    // Replaces the handler set by request(), so it has to record the close itself. D is asked for
    // while B and C still wait, which puts it last.
    first.onClose = [this](int result) {
        closes.push_back("A:" + std::to_string(result));
        dialogs.show(request("D"));
    };
    dialogs.show(std::move(first));
    dialogs.show(request("B"));
    dialogs.show(request("C"));
    EXPECT_EQ(dialogs.waitingCount(), 2u);
    // Nothing here shows the next dialog by hand: press() needs one up in each round, so closing
    // one must bring up the next in the queue.
    for (int i = 0; i < 4; ++i) {
        advance(0.5);
        press(0);
    }
    EXPECT_THAT(closes, ElementsAre("A:0", "B:0", "C:0", "D:0"));
    EXPECT_EQ(dialogs.current(), nullptr);
}

class CountingScreen : public Screen {
public:
    explicit CountingScreen(int& backKeys) : backKeys_(backKeys) {}
    // Returning true marks the key as handled; the counter tells whether the key got as far as the
    // screen.
    bool onBackKey() override {
        ++backKeys_;
        return true;
    }

private:
    int& backKeys_;
};

TEST_F(DialogTest, ADialogStaysOnTopAndKeepsTheBackKeyWhileScreensChangeBeneath) {
    int screenBackKeys = 0;
    ScreenNavigator navigator(stage, frames.juggler());
    for (const char* name : {"A", "B"}) {
        navigator.addScreen(name, [&] { return std::make_shared<CountingScreen>(screenBackKeys); });
    }
    navigator.showScreen("A");
    dialogs.show(request("kept", {"OK"}, false));
    navigator.showScreen("B");
    advance(2.0);
    EXPECT_EQ(navigator.activeScreenName(), "B");
    ASSERT_NE(dialogs.current(), nullptr);
    // The dialog takes the key, so the count stays 0; once it has closed, the same key reaches the
    // screen and the count is 1.
    EXPECT_TRUE(stage.backKey().dispatch());
    EXPECT_EQ(screenBackKeys, 0);
    const Point at = centreOf(dialogs.current()->button(0));
    // Asks for an ancestor because the hit may be an object inside the button.
    EXPECT_TRUE(dialogs.current()->button(0).isAncestorOf(*stage.hitTest(at)));
    press(0);
    EXPECT_THAT(closes, ElementsAre("kept:0"));
    EXPECT_TRUE(stage.backKey().dispatch());
    EXPECT_EQ(screenBackKeys, 1);
}

TEST_F(DialogTest, DesktopDrawsBoldRunsAndLineBreaksWhileIosShowsPlainLines) {
    dialogs.show(request("one <b>two</b><br/>three"));
    EXPECT_EQ(message().boldGlyphCount(), 3u);
    EXPECT_EQ(message().lineCount(), 2);
    press(0);

    // A second manager on the same stage, started after the first dialog is closed. message()
    // reads the fixture's manager, so this label is fetched directly.
    DialogManager ios(stage, frames.juggler(), fonts, Platform{"Apple iOS 17"});
    ios.show(request("one <b>two</b><br/>three"));
    auto& plain = dynamic_cast<RichText&>(*ios.current()->messageView().content().childAt(0));
    EXPECT_EQ(plain.boldGlyphCount(), 0u);
    EXPECT_EQ(plain.lineCount(), 2);
}

TEST_F(DialogTest, TheCardGrowsToHoldItsWholeMessageWhileTheStageHasRoom) {
    dialogs.show(request("one line"));
    advance(0.5);
    const float line = message().textHeight();
    const float chrome = dialogs.current()->card().bounds(nullptr).height - line;
    press(0);
    const float room = stage.stageHeight() - 2.f * AlertDialog::kStageMargin - chrome;
    const int fitting = static_cast<int>(room / line);
    std::string text = "first";
    for (int i = 1; i < fitting; ++i) text += "<br/>line " + std::to_string(i);
    dialogs.show(request(text));
    advance(0.5);
    ASSERT_EQ(message().lineCount(), fitting);
    EXPECT_EQ(dialogs.current()->messageView().maxScroll(), 0.f) << "every line shows";
    const Rect card = dialogs.current()->card().bounds(nullptr);
    EXPECT_GE(card.y, AlertDialog::kStageMargin - 1.f);
    EXPECT_LE(card.bottom(), stage.stageHeight() - AlertDialog::kStageMargin + 1.f);
}

TEST_F(DialogTest, ALongMessageWrapsAndScrollsInsideTheCard) {
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "word number " + std::to_string(i) + " ";
    longText += "<br/>" + std::string(5000, 'x');  // one endless word breaks between letters
    dialogs.show(request(longText));
    advance(0.5);
    Scroller& view = dialogs.current()->messageView();
    EXPECT_GT(view.maxScroll(), 0.f);
    const float lines =
        view.viewHeight() / (message().textHeight() / static_cast<float>(message().lineCount()));
    EXPECT_NEAR(lines, std::round(lines), 1e-3) << "the view ends at a whole line";
    const Rect card = dialogs.current()->card().bounds(nullptr);
    EXPECT_GE(card.y, AlertDialog::kStageMargin - 1.f);
    EXPECT_LE(card.bottom(), stage.stageHeight() - AlertDialog::kStageMargin + 1.f);

    EXPECT_TRUE(dispatchWheel(stage, centreOf(view), -3.f));
    EXPECT_EQ(view.scrollPosition(), 3.f * Scroller::kWheelStep);
    for (const auto& batch : render()) {
        for (const Vertex& v : batch.vertices) EXPECT_LE(v.x, 720.f);
    }
}

}  // namespace
}  // namespace veltrino::engine
