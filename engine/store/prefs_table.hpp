// The prefs table's layout in one place: the statement that makes it, the test that a file's
// table is ours, and reading its rows into StoredValues. Shared by the store and the salvage of a
// damaged file; it opens no file and owns no connection.
#pragma once
#include <string>
#include <vector>

#include "engine/store/stored_value.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// IF NOT EXISTS, so a second instance starting on the same new file finds the table made and
// goes on instead of failing.
extern const char* const kCreatePrefsTable;
// Selects key, kind, ival, tval: the columns read_prefs_rows expects.
extern const char* const kSelectAllPrefs;

// The connection's own message for rc when it still describes rc, else SQLite's generic text.
std::string sqlite_message(sqlite3* db, int rc);

// Sets *exists when a table named prefs is there and *ours when it has exactly our columns.
// Returns SQLITE_OK or the failing code, with *error set.
int inspect_prefs_table(sqlite3* db, bool* exists, bool* ours, std::string* error);

// Appends the rows SQL yields (key, kind, ival, tval) to *out until the end or the first error
// and returns SQLITE_OK or that error (with *error set); rows read before an error are kept.
// A row whose key is not a text (only a hand-edited or damaged file has one) is skipped.
int read_prefs_rows(sqlite3* db, const char* sql, std::vector<StoredValue>* out, std::string* error);
// The same for a statement already prepared and bound on DB; the caller resets it.
int step_prefs_rows(sqlite3* db, sqlite3_stmt* stmt, std::vector<StoredValue>* out, std::string* error);

}  // namespace engine
