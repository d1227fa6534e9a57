#include "engine/widgets/TextEditBuffer.h"

#include "engine/text/Utf8.h"

#include <algorithm>

namespace veltrino::engine {
namespace {

// A filter that keeps adding never settles; past this many rounds the last result stands.
constexpr int kMaxFilterRounds = 32;

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Whole code points only, and no more than a line can hold: a 10 MB paste is not decoded in full.
std::u32string acceptable(std::string_view utf8, std::size_t room) {
    const std::size_t maxBytes = room * 4 + 4;
    if (utf8.size() > maxBytes) {
        std::size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
        utf8 = utf8.substr(0, cut);
    }
    std::u32string chars = decodeUtf8(utf8);
    std::erase_if(chars, isControl);
    return chars;
}

}  // namespace

std::string TextEditBuffer::text() const { return encodeUtf8(text_); }

std::size_t TextEditBuffer::limit() const {
    return maxLength_ > 0 ? std::min(maxLength_, kLengthCeiling) : kLengthCeiling;
}

void TextEditBuffer::setMaxLength(std::size_t maxLength) {
    maxLength_ = maxLength;
    if (text_.size() > limit()) text_.resize(limit());
    caret_ = std::min(caret_, text_.size());
}

void TextEditBuffer::setFilter(TextFilter filter) {
    filter_ = std::move(filter);
    settle();
}

bool TextEditBuffer::setText(std::string_view utf8) {
    const std::u32string before = text_;
    text_ = acceptable(utf8, limit() + kLengthCeiling);
    caret_ = text_.size();
    settle();
    return text_ != before;
}

bool TextEditBuffer::insert(std::string_view utf8) {
    const std::u32string before = text_;
    // Room for the filter to take some of it away and still leave a full field.
    const std::u32string added = acceptable(utf8, limit() + kLengthCeiling);
    text_.insert(caret_, added);
    caret_ += added.size();
    settle();
    return text_ != before;
}

bool TextEditBuffer::backspace() {
    if (caret_ == 0) return false;
    text_.erase(--caret_, 1);
    settle();
    return true;
}

bool TextEditBuffer::deleteForward() {
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, 1);
    settle();
    return true;
}

void TextEditBuffer::settle() {
    if (filter_) {
        for (int round = 0; round < kMaxFilterRounds; ++round) {
            const std::u32string filtered = acceptable(filter_(encodeUtf8(text_)), 2 * kLengthCeiling);
            if (filtered == text_) break;
            // What the filter removed came, as a rule, from just before the caret.
            const std::size_t removed = text_.size() > filtered.size() ? text_.size() - filtered.size() : 0;
            caret_ = std::min(caret_ > removed ? caret_ - removed : 0, filtered.size());
            text_ = filtered;
        }
    }
    if (text_.size() > limit()) {
        const std::size_t excess = text_.size() - limit();
        const std::size_t from = caret_ >= excess ? caret_ - excess : 0;
        text_.erase(from, excess);
        caret_ = from;
    }
    caret_ = std::min(caret_, text_.size());
}

TextFilter removingCharacters(std::string_view characters) {
    return [removed = decodeUtf8(characters)](std::string_view text) {
        std::u32string chars = decodeUtf8(text);
        std::erase_if(chars, [&](char32_t c) { return removed.find(c) != std::u32string::npos; });
        return encodeUtf8(chars);
    };
}

}  // namespace veltrino::engine
