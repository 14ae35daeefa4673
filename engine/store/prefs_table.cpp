#include "engine/store/prefs_table.hpp"

#include <sqlite3.h>

#include <limits>
#include <set>

namespace engine {

const char* const kCreatePrefsTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, tval TEXT)";
const char* const kSelectAllPrefs = "SELECT key, kind, ival, tval FROM prefs ORDER BY key";

namespace {

// prefs.kind: 0 for an integer in ival, 1 for a text in tval (the store's SQL spells them out).
constexpr int kKindText = 1;

// Values are written only as 32-bit ints, but a hand-edited file must not turn into undefined ones.
int clamp_to_int(sqlite3_int64 wide) {
  constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
  constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
  return static_cast<int>(wide < lo ? lo : wide > hi ? hi : wide);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

std::string sqlite_message(sqlite3* db, int rc) {
  // The connection's message carries detail ("no such column: kind"); fall back to the generic
  // text when there is no connection or it has moved on to another error.
  if (db != nullptr && sqlite3_extended_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

int inspect_prefs_table(sqlite3* db, bool* exists, bool* ours, std::string* error) {
  *exists = false;
  *ours = false;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *error = sqlite_message(db, rc);
    return rc;
  }
  std::set<std::string> columns;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) columns.insert(column_text(stmt, 0));
  if (rc != SQLITE_DONE) {
    *error = sqlite_message(db, rc);
    (void)sqlite3_finalize(stmt);  // repeats the step's code, already captured
    return rc;
  }
  (void)sqlite3_finalize(stmt);  // the statement ran to its end; nothing is left to report
  *exists = !columns.empty();
  *ours = columns == std::set<std::string>{"key", "kind", "ival", "tval"};
  return SQLITE_OK;
}

int step_prefs_rows(sqlite3* db, sqlite3_stmt* stmt, std::vector<StoredValue>* out, std::string* error) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
    StoredValue v{column_text(stmt, 0), sqlite3_column_int(stmt, 1) == kKindText, 0, ""};
    if (v.is_text)
      v.text_value = column_text(stmt, 3);
    else
      v.int_value = clamp_to_int(sqlite3_column_int64(stmt, 2));
    out->push_back(std::move(v));
  }
  if (rc == SQLITE_DONE) return SQLITE_OK;
  *error = sqlite_message(db, rc);
  return rc;
}

int read_prefs_rows(sqlite3* db, const char* sql, std::vector<StoredValue>* out, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *error = sqlite_message(db, rc);
    return rc;
  }
  rc = step_prefs_rows(db, stmt, out, error);
  if (rc != SQLITE_OK) {
    (void)sqlite3_finalize(stmt);  // repeats the step's code, already captured
    return rc;
  }
  rc = sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) *error = sqlite_message(db, rc);
  return rc;
}

}  // namespace engine
