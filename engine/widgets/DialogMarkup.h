#pragma once

#include "engine/platform/Platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// Dialog texts carry "<br/>" for a line break and "<b>", "</b>" around bold words. On iOS every
// "<br/>" becomes a newline and the bold tags go; elsewhere the text is shown as written.
[[nodiscard]] std::string dialogTextFor(const Platform& platform, std::string_view markup);

// A stretch of text in one face; line breaks are "\n".
struct TextRun {
    std::string text;
    bool bold = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits marked-up text into runs: "<br/>" becomes "\n", "<b>" and "</b>" switch the face. A bold
// tag left open runs to the end, a repeated or stray tag is dropped, and any other "<...>" is text.
[[nodiscard]] std::vector<TextRun> parseDialogMarkup(std::string_view markup);

}  // namespace veltrino::engine
