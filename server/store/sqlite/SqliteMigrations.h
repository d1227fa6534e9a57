#pragma once

#include <span>

#include "server/store/sql/SchemaSteps.h"

namespace veltrino::server {

// Every schema step of a SQLite file, in order.
std::span<const Migration> sqliteMigrations();

}  // namespace veltrino::server
