#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/sql/SqlDialect.h"

namespace veltrino::server {

// One step of the schema; a database records how many steps it has had and runs only the missing ones.
struct Migration {
    int version;
    std::string_view sql;  // one or more statements, run in one transaction
};

// Every step, in order, in one dialect's words; the same step numbers on every database, so one
// version names one layout. Steps are never edited once released: changes come as new steps.
class SchemaSteps {
public:
    explicit SchemaSteps(const SqlDialect& dialect);

    [[nodiscard]] std::span<const Migration> all() const { return steps_; }

private:
    std::vector<std::string> texts_;
    std::vector<Migration> steps_;
};

}  // namespace veltrino::server
