/*
 * Turns the text of a play script into a list of steps, one line at a time. Each line is read from
 * left to right: its first word picks the step, and the following words are taken as that step's
 * arguments in a fixed order. Anything left over is an error. The first bad line throws a
 * ScriptError carrying its line number, so a caller gets either the whole list or none of it.
 */
#include "engine/script/Script.h"

#include "engine/core/Decimal.h"
#include "engine/core/StageViewport.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace veltrino::engine {
namespace {

// The words of one line, split on spaces and tabs.
class Words {
public:
    Words(std::string_view line, int number) : rest_(line), number_(number) {}

    // The word is a view into the line, not a copy. When no blank follows it, `end` is npos and
    // substr takes all that is left.
    std::optional<std::string_view> next() {
        skipBlanks();
        if (rest_.empty()) return std::nullopt;
        const std::size_t end = rest_.find_first_of(" \t");
        const std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(word.size());
        return word;
    }
    // Everything after the words read so far, without its leading and trailing blanks.
    std::string_view remainder() {
        skipBlanks();
        std::string_view all = rest_;
        while (!all.empty() && (all.back() == ' ' || all.back() == '\t')) all.remove_suffix(1);
        // Leaves nothing for end() to object to, so free text may contain blanks.
        rest_ = {};
        return all;
    }

    std::string_view word(const char* what) {
        const auto found = next();
        if (!found) fail(std::string("missing ") + what);
        return *found;
    }
    double number(const char* what) {
        const std::string_view text = word(what);
        const std::optional<double> value = parseDecimal(text);
        // NaN has to be stopped here: it compares false with everything, so the range checks in
        // duration() and point() would let it through.
        if (!value || !std::isfinite(*value)) {
            fail(std::string(what) + " is not a number: \"" + std::string(text) + "\"");
        }
        return *value;
    }
    double duration(const char* what) {
        const double seconds = number(what);
        if (seconds < 0.0) fail(std::string(what) + " cannot be negative");
        return seconds;
    }
    int count(const char* what) {
        const std::string_view text = word(what);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so "3x" yields 3 with `end` short
        // of the text's end. A number too large for int sets `error` and gets the same message.
        if (error != std::errc{} || end != text.data() + text.size()) {
            fail(std::string(what) + " is not a whole number: \"" + std::string(text) + "\"");
        }
        if (value < 1) fail(std::string(what) + " must be at least 1");
        return value;
    }
    // "row*" gives "row" with the prefix flag set, plain "row" the same text without it. Only one
    // star is cut off, so "a**" fails like "a*b", and a lone "*" leaves no name and fails too.
    NamePattern namePattern(const char* what) {
        std::string_view text = word(what);
        const bool prefix = text.ends_with('*');
        if (prefix) text.remove_suffix(1);
        if (text.empty()) fail(std::string("missing ") + what + " before '*'");
        if (text.find('*') != std::string_view::npos) fail(std::string("'*' may only end the ") + what);
        return {std::string(text), prefix};
    }
    Point point(const char* what) {
        const auto x = static_cast<float>(number(what));
        const auto y = static_cast<float>(number(what));
        // The edges themselves are accepted.
        if (x < 0.f || x > kStageWidth || y < 0.f || y > kStageHeight) {
            fail(std::string(what) + " is off the stage (0..720, 0..1184)");
        }
        return {x, y};
    }
    void end() {
        if (const auto extra = next()) fail("unexpected \"" + std::string(*extra) + "\"");
    }
    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(number_, what); }

private:
    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }

    std::string_view rest_;
    int number_;
};

ScriptStep::Action parseStep(Words& words, std::string_view verb) {
    if (verb == "wait") return script::Wait{words.duration("seconds")};
    if (verb == "tap") return script::Tap{words.point("point")};
    if (verb == "drag") {
        const Point from = words.point("start point");
        const Point to = words.point("end point");
        // Braces evaluate their items from left to right, so arguments read inside them still
        // follow the order of the line.
        return script::Drag{from, to, words.duration("seconds")};
    }
    if (verb == "back") return script::Back{};
    if (verb == "type") {
        const std::string_view text = words.remainder();
        if (text.empty()) words.fail("missing text");
        return script::Type{std::string(text)};
    }
    if (verb == "screenshot") {
        const std::string_view file = words.remainder();
        if (file.empty()) words.fail("missing file");
        return script::Screenshot{std::filesystem::path(std::string(file))};
    }
    if (verb == "waitscreen") {
        std::string name(words.word("screen name"));
        return script::WaitForScreen{std::move(name), words.duration("time limit")};
    }
    if (verb == "waitfor") {
        std::string name(words.word("object name"));
        return script::WaitForObject{std::move(name), words.duration("time limit")};
    }
    if (verb == "waittext") {
        std::string name(words.word("label name"));
        const double limit = words.duration("time limit");
        // The free text must come last because it takes the rest of the line: "waittext title 5
        // Well done" gives the name "title", the limit 5 and the text "Well done".
        const std::string_view text = words.remainder();
        if (text.empty()) words.fail("missing text");
        return script::WaitForText{std::move(name), limit, std::string(text)};
    }
    if (verb == "tapon") return script::TapOn{std::string(words.word("object name"))};
    if (verb == "tapeach") {
        NamePattern name = words.namePattern("object name");
        const int count = words.count("count");
        return script::TapEach{std::move(name), count, words.duration("time limit")};
    }
    if (verb == "quit") return script::Quit{};
    words.fail("unknown step \"" + std::string(verb) + "\"");
}

}  // namespace

std::vector<ScriptStep> parseScript(std::string_view text) {
    std::vector<ScriptStep> steps;
    int number = 0;
    // An empty script still makes one pass, as a single blank line, and yields no steps. A newline
    // at the very end adds no further line.
    while (!text.empty() || number == 0) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        Words words(line, number);
        const auto verb = words.next();
        // Skipped lines have already been counted, so "wait 1", a blank line and "back" give steps
        // numbered 1 and 3. A '#' starts a comment only at the first word; after a complete "back"
        // it is an unexpected word.
        if (!verb || verb->front() == '#') continue;
        ScriptStep step{number, parseStep(words, *verb)};
        words.end();
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace veltrino::engine
