#pragma once

#include <span>

#include "server/store/sql/SchemaSteps.h"

namespace veltrino::server {

class PgConnection;

// Every schema step of a PostgreSQL database, in order.
std::span<const Migration> postgresMigrations();

// Brings the database up to the last of the steps. Several processes starting at once take turns
// on an advisory lock, so each step runs exactly once; a database newer than the steps is refused.
void migratePostgres(PgConnection& connection, std::span<const Migration> migrations);

}  // namespace veltrino::server
