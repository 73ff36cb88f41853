#pragma once

#include <string>

namespace backend {

// Copies into the SQLite file `fresh`, whose tables are made already, what can still be read of the damaged
// file `damaged`: the accounts and their names, how their players sign in, their mail, guilds and scores. A
// table is copied row by row up to the first row that cannot be read, and rows that `fresh` holds already
// stay as they are. Sessions, tokens and records are left behind: the game signs in again and brings its own
// copy of the record. Returns how many rows were copied, and never throws.
int Salvage(const std::string& damaged, const std::string& fresh);

}  // namespace backend
