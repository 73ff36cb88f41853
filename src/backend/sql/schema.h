#pragma once

namespace backend {

class Sql;

// Runs the migrations that the database has not had yet. Throws when a newer version has written it.
void ApplyMigrations(Sql& sql);

}  // namespace backend
