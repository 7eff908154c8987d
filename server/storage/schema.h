// The tables of the score server, written once for both engines: the few column types that differ are
// filled in per engine.
#pragma once
#include <string>
#include <vector>

namespace scores {

enum class Engine { kSqlite, kPostgres };

// The statements that create every table and index when missing, in order; each is idempotent.
std::vector<std::string> SchemaStatements(Engine engine);

}  // namespace scores
