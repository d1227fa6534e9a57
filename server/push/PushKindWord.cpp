/*
 * Translates kinds to words and back through one table, so both directions agree.
 */
#include "server/push/PushKindWord.h"

#include <array>
#include <utility>

namespace veltrino::server {
namespace {

constexpr std::array<std::pair<PushKind, std::string_view>, 3> kWords{{
    {PushKind::NewGame, "newGame"},
    {PushKind::Turn, "turn"},
    {PushKind::GameOver, "gameOver"},
}};

}  // namespace

std::string_view pushKindWord(PushKind kind) {
    for (const auto& [known, word] : kWords) {
        if (known == kind) return word;
    }
    // Reached only by a kind with no row in the table, whereas an unknown word reads back as
    // nothing.
    return "turn";
}

std::optional<PushKind> pushKindOf(std::string_view word) {
    for (const auto& [kind, known] : kWords) {
        if (known == word) return kind;
    }
    return std::nullopt;
}

}  // namespace veltrino::server
