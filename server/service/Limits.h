#pragma once

#include <cstddef>
#include <cstdint>

// How much one call may store, in one place. Every text, sequence and count a client sends is
// bounded here, so that what other accounts do can make no player's check-in reply grow without
// end. A call past a bound is refused and stores nothing.
namespace veltrino::server::limits {

// Texts, in bytes of UTF-8: what the game's own fields allow, with room for a long real name in
// any script.
inline constexpr std::size_t kUsername = 100;  // the game allows 25 characters, Facebook 50
inline constexpr std::size_t kEmail = 254;     // the longest address mail can carry
inline constexpr std::size_t kName = 400;      // a full name (also a turn's submitter name)
inline constexpr std::size_t kFirstName = 200;
inline constexpr std::size_t kFacebookId = 64;  // decimal ids of about twenty digits
inline constexpr std::size_t kIcon = 1024;      // a picture address
inline constexpr std::size_t kDateText = 64;    // "Tue Mar 4 09:05:07 GMT+0100 2014"
inline constexpr std::size_t kPushId = 512;     // a device's registration id
inline constexpr std::size_t kPushIds = 8;      // per list; a device sends one
inline constexpr std::size_t kPassword = 1024;  // hashed, never stored as sent
inline constexpr std::size_t kText = 1024;      // any other text a call reads

// Beat sequences. The stage rules bound the beats of every stage but the last; the last is held
// to a length no replay from memory reaches. A sequence may hold two records per beat (a pause
// before each), with a margin of beats on top; each text in it is a short name or a date, and
// the whole is held to a budget of bytes per record (one the board fills to about a third).
inline constexpr std::int64_t kBeatsAtLastStage = 400;
inline constexpr std::int64_t kBeatMargin = 10;
inline constexpr std::size_t kRecordText = 64;  // sound and glow names, kinds, dates as text
inline constexpr std::size_t kRecordBytes = 192;

// Games: those still running between two accounts (or waiting for an account named by its
// username or Facebook id), the open random games one account waits in, and the games one
// check-in lists (the newest, those the account plays in before untouched invitations).
inline constexpr std::size_t kOpenGamesPerPair = 50;
inline constexpr std::size_t kOpenRandomGames = 5;
inline constexpr std::size_t kListedGames = 100;

// The records a sequence may hold at a stage (1 to the last; others are taken as the nearest).
std::size_t recordsAtStage(std::int64_t stage);

}  // namespace veltrino::server::limits
