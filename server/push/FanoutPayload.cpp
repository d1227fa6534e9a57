/*
 * Packs a note into texts made of origin, kind and ids with single spaces between, and reads them
 * back. Each payload repeats the head, so a receiver can use it without the others.
 */
#include "server/push/FanoutPayload.h"

#include "server/push/PushKindWord.h"

namespace veltrino::server {
namespace {

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    // Two spaces in a row give an empty word, which the reader refuses; a single one at the end
    // gives none.
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        out.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return out;
}

}  // namespace

std::vector<std::string> fanoutPayloads(const FanoutNote& note) {
    const std::string head = note.origin + " " + std::string(pushKindWord(note.kind));
    std::vector<std::string> payloads;
    std::string current;
    for (const std::string& id : note.deviceIds) {
        // With a head of 21 characters and ids of 97, 80 ids make 7861 and the next would make
        // 7959, so it opens a new payload.
        if (!current.empty() && current.size() + 1 + id.size() > kMaxFanoutPayload) {
            payloads.push_back(std::move(current));
            // A moved-from string has unspecified contents, and the test below relies on an empty
            // one.
            current.clear();
        }
        if (current.empty()) current = head;
        current += " " + id;
    }
    if (!current.empty()) payloads.push_back(std::move(current));
    return payloads;
}

std::optional<FanoutNote> readFanoutPayload(std::string_view payload) {
    const auto parts = words(payload);
    if (parts.size() < 3) return std::nullopt;
    FanoutNote note;
    note.origin = std::string(parts[0]);
    const auto kind = pushKindOf(parts[1]);
    if (!kind) return std::nullopt;
    note.kind = *kind;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        if (parts[i].empty()) return std::nullopt;
        note.deviceIds.emplace_back(parts[i]);
    }
    if (note.origin.empty()) return std::nullopt;
    return note;
}

}  // namespace veltrino::server
