#pragma once

#include <string>
#include <string_view>

namespace veltrino::server {

// What one database spells its own way. Statements and schema steps are written once, with `?`
// (or `?N`) for parameters and these words in braces:
//   {key}         a table's own id, assigned on insert      {int} {flag} {bytes}  column types
//   {yes} {no}    a flag's values                            {not COLUMN}          a flag that is unset
//   {now}         seconds since the epoch, on the clock the database's rows are aged by
//   {for update}  locks the rows read until the transaction ends (where rows lock at all)
//   {skip locked} the same, passing over rows another transaction holds
struct SqlDialect {
    bool numberedParameters = false;  // $1, $2, ... instead of ?
    std::string_view key;
    std::string_view integer;
    std::string_view flag;
    std::string_view bytes;
    std::string_view yes;
    std::string_view no;
    std::string_view unsetPrefix;  // before the column in {not COLUMN}
    std::string_view unsetSuffix;  // after it
    std::string_view now;
    std::string_view forUpdate;
    std::string_view skipLocked;
};

// The text in this dialect's words. Throws std::invalid_argument on a word it does not know, so a
// misspelt statement fails the first time it is built, in every test that runs it.
std::string inDialect(std::string_view text, const SqlDialect& dialect);

}  // namespace veltrino::server
