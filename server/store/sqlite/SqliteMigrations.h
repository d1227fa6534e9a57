#pragma once

#include <span>
#include <string_view>

namespace veltrino::server {

// One step of the schema; a file records how many steps it has had and runs only the missing ones.
struct Migration {
    int version;
    std::string_view sql;  // one or more statements, run in one transaction
};

// Every step, in order. Steps are never edited once released: changes come as new steps.
std::span<const Migration> sqliteMigrations();

}  // namespace veltrino::server
