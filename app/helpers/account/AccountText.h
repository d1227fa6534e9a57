#pragma once

#include <string_view>

#include "engine/widgets/TextEditBuffer.h"

// What the account fields accept: usernames, e-mail addresses and passwords.
namespace veltrino::app::account_text {

// Every character the username and password fields drop as it is typed or pasted.
inline constexpr std::string_view accountRemoved = "`~!#$*@%^&(){}<>,/'\"[]\u00F7\u00D7?;:|=+- ";
// The e-mail field keeps the at sign.
inline constexpr std::string_view emailRemoved = "`~!#$*%^&(){}<>,/'\"[]\u00F7\u00D7?;:|=+- ";

// Limits, in characters.
inline constexpr std::size_t usernameLimit = 25;
inline constexpr std::size_t emailLimit = 75;
inline constexpr std::size_t passwordLimit = 25;
inline constexpr std::size_t shortest = 3;  // usernames and passwords

[[nodiscard]] engine::TextFilter accountFilter();
[[nodiscard]] engine::TextFilter emailFilter();

// A name the player may not take: random games use it as their pseudonym.
[[nodiscard]] bool isReservedName(std::string_view username);

// A local part starting with a letter or digit, an at sign, domain labels each ended by a full
// stop, and 2 to 4 letters to close. Checked by hand, in one pass, whatever the text.
[[nodiscard]] bool isValidEmail(std::string_view address);

// Characters of a UTF-8 text, not bytes.
[[nodiscard]] std::size_t characterCount(std::string_view utf8);

}  // namespace veltrino::app::account_text
