// The tables of the score server, written once for both engines: the few column types that differ are
// filled in per engine.
#pragma once
#include <string>
#include <vector>

namespace scores {

enum class Engine { kSqlite, kPostgres };

// The statements that create every table and index when missing, in order; each is idempotent.
std::vector<std::string> SchemaStatements(Engine engine);

// A column added to a table after its first version (additive only: a default fills the rows there).
struct AddedColumn {
  const char* table;
  const char* column;
  const char* definition;  // type and constraints, the same for both engines
};
// The added columns, to be added in order after SchemaStatements when missing.
std::vector<AddedColumn> AddedColumns();
// The statement that adds `column`; on PostgreSQL it does nothing when the column is there, on SQLite the
// caller runs it only when the column is missing.
std::string AddColumnStatement(Engine engine, const AddedColumn& column);

}  // namespace scores
