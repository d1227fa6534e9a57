/*
 * Fixes the text format of scripts by feeding parseScript whole texts and reading back the steps.
 * A step carries the line it came from and one action out of a variant, so the tests pick the
 * action by its type before they look at its values. Bad input is expected to throw ScriptError,
 * whose line number and message are checked together.
 */
#include "engine/script/Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace veltrino::engine {
namespace {

using ::testing::HasSubstr;

TEST(ScriptParse, ReadsEveryStepAndKeepsItsLine) {
    // Fifteen lines give thirteen steps, as the comment and the blank line yield none. The text
    // also mixes a CRLF ending, indentation, trailing blanks and a last line without a newline.
    const auto steps = parseScript(
        "# start-up, then a look around\r\n"
        "waitscreen InitScreen 10\n"
        "\n"
        "  wait 1.5\n"
        "tap 360 600\n"
        "drag 100 600 620.5 600 0.25\n"
        "back\n"
        "type  Zo\xC3\xAB and friends \n"
        "screenshot shots/first try.png\n"
        "waitfor yourTurnBtn 30\n"
        "tapon yourTurnBtn\n"
        "waittext status 12.5  No current games. \n"
        "tapeach beat* 30 20\n"
        "tapeach okBtn 2 0.5\n"
        "quit");
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_EQ(steps[0].line, 2);
    // std::get throws if the step holds another action, so reading a value also checks the kind of
    // step.
    const auto& wait = std::get<script::WaitForScreen>(steps[0].action);
    EXPECT_EQ(wait.name, "InitScreen");
    EXPECT_EQ(wait.limitSeconds, 10.0);
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(std::get<script::Wait>(steps[1].action).seconds, 1.5);
    EXPECT_EQ(std::get<script::Tap>(steps[2].action).at.y, 600.f);
    const auto& drag = std::get<script::Drag>(steps[3].action);
    EXPECT_EQ(drag.to.x, 620.5f);
    EXPECT_EQ(drag.seconds, 0.25);
    EXPECT_TRUE(std::holds_alternative<script::Back>(steps[4].action));
    // Blanks around the text are trimmed, those inside it are kept, and the UTF-8 bytes pass
    // through unchanged.
    EXPECT_EQ(std::get<script::Type>(steps[5].action).text, "Zo\xC3\xAB and friends");
    // The file is the rest of the line, so a name may contain spaces without quotes.
    EXPECT_EQ(std::get<script::Screenshot>(steps[6].action).file, "shots/first try.png");
    const auto& waitFor = std::get<script::WaitForObject>(steps[7].action);
    EXPECT_EQ(waitFor.name, "yourTurnBtn");
    EXPECT_EQ(waitFor.limitSeconds, 30.0);
    EXPECT_EQ(std::get<script::TapOn>(steps[8].action).name, "yourTurnBtn");
    const auto& waitText = std::get<script::WaitForText>(steps[9].action);
    EXPECT_EQ(waitText.name, "status");
    EXPECT_EQ(waitText.limitSeconds, 12.5);
    EXPECT_EQ(waitText.text, "No current games.");
    const auto& each = std::get<script::TapEach>(steps[10].action);
    EXPECT_EQ(each.name.written(), "beat*");
    // A trailing star matches by prefix: "beat12" starts with "beat", while "bea" is too short. A
    // name without a star must match in full, so "okBtn2" is not okBtn.
    EXPECT_TRUE(each.name.matches("beat12"));
    EXPECT_FALSE(each.name.matches("bea"));
    EXPECT_EQ(each.count, 30);
    EXPECT_EQ(each.limitSeconds, 20.0);
    const auto& exact = std::get<script::TapEach>(steps[11].action).name;
    EXPECT_TRUE(exact.matches("okBtn"));
    EXPECT_FALSE(exact.matches("okBtn2"));
    EXPECT_EQ(steps[12].line, 15);
    EXPECT_TRUE(std::holds_alternative<script::Quit>(steps[12].action));
}

TEST(ScriptParse, AMalformedLineIsAnErrorNamingItsLine) {
    const struct {
        const char* line;
        // A piece of the expected message, not the whole of it; it is searched for as a substring.
        const char* says;
    } cases[] = {
        {"jump 3", "unknown step \"jump\""},
        {"wait", "missing seconds"},
        {"wait soon", "not a number: \"soon\""},
        {"wait 1s", "not a number"},
        {"wait -2", "cannot be negative"},
        {"wait nan", "not a number"},
        {"wait 1 2", "unexpected \"2\""},
        {"tap 360", "missing point"},
        {"tap 721 10", "off the stage"},
        {"tap 10 -1", "off the stage"},
        {"drag 0 0 10 10", "missing seconds"},
        {"back now", "unexpected \"now\""},
        {"type", "missing text"},
        {"screenshot   ", "missing file"},
        {"waitscreen InitScreen", "missing time limit"},
        {"waitscreen", "missing screen name"},
        {"waitfor yourTurnBtn", "missing time limit"},
        {"waitfor", "missing object name"},
        {"tapon", "missing object name"},
        {"waittext status 5", "missing text"},
        {"waittext status", "missing time limit"},
        {"waittext status soon Ready", "not a number"},
        {"tapon newGameBtn twice", "unexpected \"twice\""},
        {"tapeach", "missing object name"},
        {"tapeach beat*", "missing count"},
        {"tapeach beat* 30", "missing time limit"},
        {"tapeach beat* 2.5 3", "count is not a whole number: \"2.5\""},
        {"tapeach beat* 0 3", "count must be at least 1"},
        {"tapeach beat* 99999999999 3", "not a whole number"},
        {"tapeach * 3 3", "missing object name before '*'"},
        {"tapeach b*t 3 3", "'*' may only end the object name"},
        {"tapeach beat* 3 3 now", "unexpected \"now\""},
        {"quit 0", "unexpected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            (void)parseScript(std::string("wait 1\n# fine so far\n") + c.line + "\nquit\n");
            // Reached only when parseScript did not throw; without it a line wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), 3);
            EXPECT_THAT(error.what(), HasSubstr("line 3: "));
            EXPECT_THAT(error.what(), HasSubstr(c.says));
        }
    }
}

TEST(ScriptParse, AnEmptyScriptHasNoSteps) {
    EXPECT_TRUE(parseScript("").empty());
    // Blank lines and comments alone are a valid script, not an error.
    EXPECT_TRUE(parseScript("\n# nothing\n\n").empty());
}

}  // namespace
}  // namespace veltrino::engine
