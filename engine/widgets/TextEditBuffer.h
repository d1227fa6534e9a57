#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace veltrino::engine {

// Takes the text after a change and returns what may stay.
using TextFilter = std::function<std::string(std::string_view)>;

// The editing rules of a one-line field, by code point: a caret, a maximum length in characters, and
// a filter that runs after every change and again until it changes nothing. Control characters
// (line breaks, tabs) never enter the line; malformed UTF-8 becomes U+FFFD.
class TextEditBuffer {
public:
    // Applies to a field without a maximum, so a huge paste stays a line one can edit and draw.
    static constexpr std::size_t kLengthCeiling = 1000;

    [[nodiscard]] std::string text() const;
    [[nodiscard]] const std::u32string& characters() const { return text_; }
    [[nodiscard]] std::size_t length() const { return text_.size(); }
    [[nodiscard]] std::size_t caret() const { return caret_; }

    // 0: no maximum (the ceiling still holds). Shortening cuts the end.
    void setMaxLength(std::size_t maxLength);
    [[nodiscard]] std::size_t maxLength() const { return maxLength_; }
    // Runs at once on the current text.
    void setFilter(TextFilter filter);

    // Each returns whether the text changed. The caret ends after what was set or inserted.
    bool setText(std::string_view utf8);
    bool insert(std::string_view utf8);
    bool backspace();
    bool deleteForward();
    void moveLeft() { caret_ = caret_ > 0 ? caret_ - 1 : 0; }
    void moveRight() { caret_ = caret_ < text_.size() ? caret_ + 1 : caret_; }
    void moveHome() { caret_ = 0; }
    void moveEnd() { caret_ = text_.size(); }

private:
    [[nodiscard]] std::size_t limit() const;
    // Filters, then trims what is over the limit just before the caret (where the new text went).
    void settle();

    std::u32string text_;
    std::size_t caret_ = 0;
    std::size_t maxLength_ = 0;
    TextFilter filter_;
};

// A filter that removes every one of `characters` (UTF-8) wherever it appears.
[[nodiscard]] TextFilter removingCharacters(std::string_view characters);

}  // namespace veltrino::engine
