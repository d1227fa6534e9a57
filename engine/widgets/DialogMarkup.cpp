/*
 * Two left-to-right scans over the same three exact, case-sensitive tags. One yields plain text
 * for iOS and passes the markup through unchanged elsewhere; the other yields runs of regular and
 * bold text. A dialog message goes through both in that order.
 */
#include "engine/widgets/DialogMarkup.h"

namespace veltrino::engine {
namespace {

constexpr std::string_view kBreak = "<br/>";
constexpr std::string_view kBoldOn = "<b>";
constexpr std::string_view kBoldOff = "</b>";

}  // namespace

std::string dialogTextFor(const Platform& platform, std::string_view markup) {
    if (!platform.isIos()) return std::string(markup);
    std::string out;
    out.reserve(markup.size());
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::string_view rest = markup.substr(i);
        if (rest.starts_with(kBreak)) {
            out.push_back('\n');
            i += kBreak.size();
        } else if (rest.starts_with(kBoldOn)) {
            i += kBoldOn.size();
        } else if (rest.starts_with(kBoldOff)) {
            i += kBoldOff.size();
        } else {
            // Anything that is not one of the tags is copied byte by byte, so a lone "<" and
            // multi-byte characters survive.
            out.push_back(markup[i++]);
        }
    }
    return out;
}

std::vector<TextRun> parseDialogMarkup(std::string_view markup) {
    std::vector<TextRun> runs;
    TextRun current;
    const auto switchFace = [&](bool bold) {
        // Empty stretches are skipped: "<b>Hi</b> you" gives a bold "Hi" and a regular " you",
        // with no empty run in front.
        if (!current.text.empty()) runs.push_back(current);
        current = TextRun{"", bold};
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::string_view rest = markup.substr(i);
        if (rest.starts_with(kBreak)) {
            current.text.push_back('\n');
            i += kBreak.size();
        } else if (rest.starts_with(kBoldOn)) {
            // A repeated tag does not split the run: it is just stepped over.
            if (!current.bold) switchFace(true);
            i += kBoldOn.size();
        } else if (rest.starts_with(kBoldOff)) {
            if (current.bold) switchFace(false);
            i += kBoldOff.size();
        } else {
            current.text.push_back(markup[i++]);
        }
    }
    if (!current.text.empty()) runs.push_back(current);
    return runs;
}

}  // namespace veltrino::engine
