/*
 * Checks text editing at two levels. The first tests work on the edit buffer alone, with no stage,
 * and cover filtering, length limits, caret moves and malformed input. The rest put inputs on a
 * stage, where one shared focus object decides which of them has the keyboard and gives access to
 * a fake clipboard. Text and keys are handed straight to an input, so a tap has to focus it first.
 */
#include "WidgetFixture.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/TextInput.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

// The characters the account fields refuse, as the lobby will hand them over.
const char* const kAccountRemoved = "`~!#$*@%^&(){}<>,/'\"[]\xC3\xB7\xC3\x97?;:|=+- ";

TEST(TextEditBuffer, FiltersTypedAndPastedTextUntilNothingRefusedRemains) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Tab and newline are not among the refused characters but still go, so the buffer drops them
    // itself. Backslash is not refused and stays.
    const Case cases[] = {
        {"john_doe", "john_doe"},
        {"jo hn!@doe", "johndoe"},
        {"\xC3\xA9milie\xC3\xB7\xC3\x97.x", "\xC3\xA9milie.x"},  // accents pass, ÷ and × do not
        {"a\\b", "a\\b"},
        {"!!!", ""},
        {"line\nbreak\ttab", "linebreaktab"},
    };
    for (const Case& c : cases) {
        TextEditBuffer typed;
        typed.setFilter(removingCharacters(kAccountRemoved));
        // Types one code point at a time, while the second buffer takes the whole string at once;
        // both must end the same.
        for (const char32_t ch : decodeUtf8(c.typed)) typed.insert(encodeUtf8(std::u32string(1, ch)));
        EXPECT_EQ(typed.text(), c.kept) << "typed " << c.typed;
        TextEditBuffer pasted;
        pasted.setFilter(removingCharacters(kAccountRemoved));
        pasted.insert(c.typed);
        EXPECT_EQ(pasted.text(), c.kept) << "pasted " << c.typed;
        EXPECT_EQ(pasted.caret(), pasted.length());
    }
}

TEST(TextEditBuffer, AFilterThatTakesOneAtATimeRunsAgainUntilClean) {
    TextEditBuffer buffer;
    int calls = 0;
    buffer.setFilter([&](std::string_view text) {
        ++calls;
        std::string out(text);
        if (const auto at = out.find('#'); at != std::string::npos) out.erase(at, 1);
        return out;
    });
    calls = 0;
    buffer.insert("a#b##c###");
    EXPECT_EQ(buffer.text(), "abc");
    EXPECT_EQ(calls, 7);  // six removals and the round that found nothing
}

TEST(TextEditBuffer, MaxLengthCountsCharactersAndNeverSplitsOne) {
    TextEditBuffer buffer;
    buffer.setMaxLength(5);
    buffer.insert("\xC3\xA9\xC3\xA9\xE2\x82\xAC");  // é é €: three characters, seven bytes
    // Two places are left: the four-byte note takes one and x the other, while y and z are cut.
    buffer.insert("\xF0\x9F\x8E\xB5xyz");           // a note, then more than fits
    EXPECT_EQ(buffer.length(), 5u);
    EXPECT_EQ(buffer.text(), "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5x");
    // Typing in the middle of a full field changes nothing.
    buffer.moveHome();
    EXPECT_FALSE(buffer.insert("q"));
    EXPECT_EQ(buffer.caret(), 0u);
    // A limit reached after filtering: refused characters do not use up the room.
    TextEditBuffer filtered;
    filtered.setMaxLength(4);
    filtered.setFilter(removingCharacters("!"));
    filtered.insert("!!!!ab!!cd");
    EXPECT_EQ(filtered.text(), "abcd");
}

TEST(TextEditBuffer, EditsByCodePointAndSurvivesBrokenAndHugeInput) {
    TextEditBuffer buffer;
    // Split in two because a hex escape takes in every hex digit that follows, and b is one.
    buffer.insert(
        "a\xE2\x82\xAC"
        "b");
    buffer.moveLeft();
    // The caret stands before b, so this removes the euro sign, all three bytes in one step.
    EXPECT_TRUE(buffer.backspace());
    EXPECT_EQ(buffer.text(), "ab");
    buffer.moveHome();
    EXPECT_FALSE(buffer.backspace());
    EXPECT_TRUE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), "b");

    buffer.setText("x\xFF\xC3");  // malformed bytes become replacement characters
    // Each bad byte gives its own U+FFFD, three bytes in UTF-8: one for the byte FF and one for
    // C3, which has no second byte.
    EXPECT_EQ(buffer.text(), "x\xEF\xBF\xBD\xEF\xBF\xBD");

    buffer.setText("");
    const std::string huge(std::size_t{10'000'000}, 'z');  // a pasted file, say
    buffer.insert(huge);
    EXPECT_EQ(buffer.length(), TextEditBuffer::kLengthCeiling);
}

class FakeClipboard final : public Clipboard {
public:
    [[nodiscard]] std::string text() const override { return contents; }
    void setText(const std::string& text) override { contents = text; }
    std::string contents;
};

class TextInputTest : public WidgetTest {
protected:
    // The inputs go before the focus they use.
    ~TextInputTest() override { stage.screenLayer().removeChildren(); }

    // The layer and the caller share ownership, so an input goes away only when both have let go
    // of it.
    std::shared_ptr<TextInput> addInput(float y) {
        auto input = std::make_shared<TextInput>(500.f, 80.f, fonts, focus, frames.juggler());
        input->setPosition(110.f, y);
        stage.screenLayer().addChild(input);
        return input;
    }
    void tapOn(const DisplayObject& object) {
        const Point at = centreOf(object);
        tap(at.x, at.y);
    }

    FakeClipboard clipboard;
    KeyboardFocus focus{stage, &clipboard};
    std::vector<TextInputListener*> routed;
    // Records each change of focus, with a null pointer when no input has it.
    ScopedConnection routing = focus.changed().connect([this](TextInputListener* l) { routed.push_back(l); });
};

TEST_F(TextInputTest, TapFocusesOneInputAtATimeAndATapElsewhereEndsTyping) {
    auto first = addInput(100.f);
    auto second = addInput(300.f);
    tapOn(*first);
    EXPECT_TRUE(first->hasFocus());
    tapOn(*second);
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(second->hasFocus());
    tap(360.f, 900.f);
    EXPECT_EQ(focus.focused(), nullptr);
    // Going from one input to the other is one signal, with no null pointer in between.
    EXPECT_THAT(routed, ::testing::ElementsAre(first.get(), second.get(), nullptr));

    second->setEnabled(false);
    tapOn(*second);
    EXPECT_EQ(focus.focused(), nullptr);
    first->textInput("ignored");  // text reaches only the focused input
    EXPECT_EQ(first->text(), "");
}

TEST_F(TextInputTest, TypingPastingAndKeysGoThroughTheRulesAndSignalEachChange) {
    auto input = addInput(100.f);
    input->setMaxLength(25);
    input->setFilter(removingCharacters(kAccountRemoved));
    int changes = 0;
    const ScopedConnection counted = input->changed().connect([&] { ++changes; });
    tapOn(*input);
    input->textInput("ab");
    input->textInput("!");  // refused: no change
    clipboard.contents = "c d@e";
    // The clipboard text loses its space and at sign, leaving cde, and counts as one change.
    input->editKey(EditKey::Paste);
    EXPECT_EQ(input->text(), "abcde");
    EXPECT_EQ(changes, 2);
    // Backspace then takes the a and gives the third change, Z the fourth. Home, Right and End
    // only move the caret and are not counted.
    input->editKey(EditKey::Home);
    input->editKey(EditKey::Right);
    input->editKey(EditKey::Backspace);
    input->editKey(EditKey::End);
    input->textInput("Z");
    EXPECT_EQ(input->text(), "bcdeZ");
    EXPECT_EQ(changes, 4);
    input->setText("set by the screen");
    EXPECT_EQ(input->text(), "setbythescreen");
    EXPECT_EQ(changes, 4) << "only the player's edits are changes";
}

TEST_F(TextInputTest, PromptShowsWhileEmptyAndPasswordsShowBulletsAndAreNeverCopied) {
    auto input = addInput(100.f);
    input->setPrompt("password");
    EXPECT_TRUE(input->showsPrompt());
    EXPECT_EQ(input->shownText(), "password");
    input->setDisplayAsPassword(true);
    tapOn(*input);
    // The accented letter is two bytes but one character, so the mask has six asterisks, not
    // seven.
    input->textInput("s3cr\xC3\xA9t");
    EXPECT_FALSE(input->showsPrompt());
    // The test font has no bullet, so the mask falls back to asterisks; one per character.
    EXPECT_EQ(input->shownText(), "******");
    EXPECT_EQ(input->text(), "s3cr\xC3\xA9t");
    clipboard.contents = "before";
    input->editKey(EditKey::Copy);
    EXPECT_EQ(clipboard.contents, "before");
    input->setDisplayAsPassword(false);
    input->editKey(EditKey::Copy);
    EXPECT_EQ(clipboard.contents, "s3cr\xC3\xA9t");
}

TEST_F(TextInputTest, CaretBlinksOnTheFrameClockOnlyWhileFocusedAndStaysInView) {
    auto input = addInput(100.f);
    EXPECT_FALSE(input->caretShown());
    tapOn(*input);
    EXPECT_TRUE(input->caretShown());
    // The extra 0.02 puts the check just past the blink; a further full period then lands just
    // past the next one.
    advance(TextInput::kBlinkSeconds + 0.02);
    EXPECT_FALSE(input->caretShown());
    advance(TextInput::kBlinkSeconds);
    EXPECT_TRUE(input->caretShown());

    // The input spans x 110 to 610; 200 letters must not draw past either side.
    input->textInput(std::string(200, 'w'));
    for (const auto& batch : render()) {
        for (const Vertex& v : batch.vertices) {
            EXPECT_GE(v.x, 110.f - 0.01f);
            EXPECT_LE(v.x, 610.f + 0.01f);
        }
    }
    focus.clear();
    advance(2.0);
    EXPECT_FALSE(input->caretShown());
}

TEST_F(TextInputTest, AFocusedInputThatGoesAwayReleasesTheKeyboard) {
    auto input = addInput(100.f);
    tapOn(*input);
    // Both owners let go here, the layer first and then the test. The focus must clear itself and
    // signal a null pointer.
    stage.screenLayer().removeChildren();
    input.reset();
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_EQ(routed.back(), nullptr);
    advance(1.0);  // its blink is gone with it
}

}  // namespace
}  // namespace veltrino::engine
