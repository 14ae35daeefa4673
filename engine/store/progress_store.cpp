#include "engine/store/progress_store.hpp"

#include <fcntl.h>  // AT_FDCWD
#include <sqlite3.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "progress.db";
constexpr const char* kMemory = ":memory:";
// Long enough to ride out another instance's commit, short enough that a stuck lock costs the
// player a hiccup rather than a frozen game.
constexpr int kBusyTimeoutMs = 1000;
// prefs.kind: 0 for an integer in ival, 1 for a text in tval (the SQL below spells them out).
constexpr int kKindText = 1;

// Resets a shared statement on every exit path so the next call starts clean and no bound
// pointer outlives the string it points into.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    // Both only echo the error of the last step, which the caller has already handled.
    (void)sqlite3_reset(stmt_);
    (void)sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

std::string message_for(sqlite3* db, int rc) {
  // The connection's own message carries detail ("no such column: kind"); fall back to the
  // generic text when there is no connection or it has moved on to another error.
  if (db != nullptr && sqlite3_extended_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Content faults and files that cannot be opened or read are damage: the file goes aside. A
// lock held elsewhere, a read-only file, a full disk or no memory say nothing about the file's
// bytes, so those keep the file where it is and only this run goes without it.
bool is_damage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

// Runs one statement to completion, keeping the first column of each row. Returns SQLITE_OK or
// the failing code; *error gets the message while the connection still describes it.
int run_query(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *error = message_for(db, rc);
    (void)sqlite3_finalize(stmt);  // stmt is null here; finalize(null) is a harmless no-op
    return rc;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    const int bytes = sqlite3_column_bytes(stmt, 0);
    rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "", text ? bytes : 0);
  }
  if (rc != SQLITE_DONE) {
    *error = message_for(db, rc);
    (void)sqlite3_finalize(stmt);  // repeats the step's code, already captured
    return rc;
  }
  rc = sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) *error = message_for(db, rc);
  return rc;
}

// Values are written only as 32-bit ints, but a hand-edited file must not turn into undefined ones.
int clamp_to_int(sqlite3_int64 wide) {
  constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
  constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
  return static_cast<int>(wide < lo ? lo : wide > hi ? hi : wide);
}

// SQLite's integrity report spans many lines and keys may hold anything; a warning stays one line.
std::string one_line(std::string text, size_t limit = std::string::npos) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > limit) text = text.substr(0, limit) + "...";
  return text;
}

void warn_line(const std::string& text) { warn(one_line(text)); }

bool taken(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  // If we cannot even tell, treat the name as taken: a wrong "free" could overwrite a file.
  if (ec && ec != std::errc::no_such_file_or_directory) return true;
  return fs::exists(st);
}

// Renames without ever replacing an existing file, so two damaged files found in the same second
// by two game instances cannot clobber each other's copy. Returns 0 or an errno value.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // Filesystems without RENAME_NOREPLACE get a checked plain rename; the race it leaves open
  // needs two instances failing on the same file in the same second.
  if (taken(to)) return EEXIST;
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec ? ec.value() : 0;
}

// Moves a damaged file (and the journal files that belong to it) to the first free
// progress.db.corrupt-<unix seconds>[-N] name. The file and its -wal are never rewritten, only
// renamed; the -shm is an index SQLite rebuilds whenever it reads a -wal, so it travels along
// as it was last left.
bool move_aside(const fs::path& file, fs::path* aside, std::string* error) {
  static constexpr const char* kCompanions[] = {"-wal", "-shm"};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  const std::string base = file.string() + ".corrupt-" + std::to_string(seconds);
  for (int n = 0; n < 10000; ++n) {
    const std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (taken(candidate) || taken(candidate + "-wal") || taken(candidate + "-shm")) continue;
    const int err = rename_no_replace(file, candidate);
    if (err == EEXIST) continue;  // lost a race for this name; try the next
    if (err != 0) {
      *error = std::strerror(err);
      return false;
    }
    for (const char* suffix : kCompanions) {
      const fs::path from = file.string() + suffix;
      if (!taken(from)) continue;
      const int companion_err = rename_no_replace(from, candidate + suffix);
      if (companion_err != 0) {
        // A leftover -wal would be replayed into the fresh file, so the caller must not start
        // one while it stays behind.
        *error = "moved the file to " + candidate + " but not its " + suffix + " file (" +
                 std::strerror(companion_err) + ")";
        return false;
      }
    }
    *aside = candidate;
    return true;
  }
  *error = "no free name for the copy";
  return false;
}

}  // namespace

std::unique_ptr<ProgressStore> ProgressStore::open_in_memory() {
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  if (store->connect(kMemory).outcome != Outcome::ok) store->start_in_memory("cannot open an in-memory store");
  return store;
}

std::unique_ptr<ProgressStore> ProgressStore::open(const fs::path& dir) {
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  try {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      store->start_in_memory("cannot create data directory " + dir.string() + " (" + ec.message() +
                             ")");
      return store;
    }
    const fs::path file = dir / kFileName;
    const Attempt first = store->connect(file.string());
    if (first.outcome == Outcome::ok) {
      store->file_ = file;
      return store;
    }
    if (first.outcome == Outcome::unusable || !taken(file)) {
      store->start_in_memory("cannot use progress file " + file.string() + " (" + first.reason +
                             ")");
      return store;
    }
    fs::path aside;
    std::string move_error;
    if (!move_aside(file, &aside, &move_error)) {
      store->start_in_memory("progress file " + file.string() + " is unreadable or damaged (" +
                             first.reason + ") and could not be moved aside: " + move_error);
      return store;
    }
    warn_line("progress file " + file.string() + " is unreadable or damaged (" + first.reason +
              "); moved it to " + aside.string() + " and started a fresh one");
    const Attempt fresh = store->connect(file.string());
    if (fresh.outcome != Outcome::ok) {
      store->start_in_memory("cannot create a fresh progress file " + file.string() + " (" +
                             fresh.reason + ")");
      return store;
    }
    store->file_ = file;
  } catch (const std::exception& e) {
    // Only allocation can get here; the filesystem calls above all report through error codes.
    store->close();
    store->start_in_memory(std::string("cannot open progress store (") + e.what() + ")");
  }
  return store;
}

ProgressStore::~ProgressStore() { close(); }

ProgressStore::Attempt ProgressStore::connect(const std::string& target) {
  close();
  const bool in_memory = target == kMemory;
  auto fail = [this](int rc, const std::string& step, const std::string& detail) {
    // The first lines of a damage report say enough; the rest stays in the file set aside.
    Attempt result{is_damage(rc) ? Outcome::damaged : Outcome::unusable,
                   step + ": " + one_line(detail, 160)};
    close();
    return result;
  };

  int rc =
      sqlite3_open_v2(target.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open", message_for(db_, rc));
  if ((rc = sqlite3_extended_result_codes(db_, 1)) != SQLITE_OK)
    return fail(rc, "extended result codes", message_for(db_, rc));
  // Until the file has passed its checks, closing must not checkpoint: that would write pages
  // from the -wal into a file we are about to keep as evidence.
  if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)) != SQLITE_OK)
    return fail(rc, "configure", message_for(db_, rc));
  if ((rc = sqlite3_busy_timeout(db_, kBusyTimeoutMs)) != SQLITE_OK)
    return fail(rc, "busy timeout", message_for(db_, rc));
  if (sqlite3_db_readonly(db_, "main") == 1)
    return fail(SQLITE_READONLY, "open", "the file is read-only");

  std::string error;
  std::vector<std::string> rows;
  if ((rc = run_query(db_, "PRAGMA quick_check", &rows, &error)) != SQLITE_OK)
    return fail(rc, "integrity check", error);
  if (rows.size() != 1 || rows[0] != "ok")
    return fail(SQLITE_CORRUPT, "integrity check", rows.empty() ? "no result" : rows[0]);

  rows.clear();
  if ((rc = run_query(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                      &rows, &error)) != SQLITE_OK)
    return fail(rc, "reading the schema", error);
  const bool have_table = !rows.empty();
  if (have_table) {
    // Reading every row proves the table is usable now, rather than on the first read in-game.
    if ((rc = run_query(db_, "SELECT key, kind, ival, tval FROM prefs", nullptr, &error)) !=
        SQLITE_OK)
      return fail(rc, "reading the table", error);
  }

  if (!in_memory) {
    rows.clear();
    if ((rc = run_query(db_, "PRAGMA journal_mode=WAL", &rows, &error)) != SQLITE_OK)
      return fail(rc, "journal mode", error);
    if (rows.size() != 1 || rows[0] != "wal") {
      // Some filesystems cannot share memory for WAL; the rollback journal with FULL sync is
      // slower but just as durable, so this is worth a line and not a lost store.
      warn_line("progress file " + target + " stays in journal mode '" +
                (rows.empty() ? std::string("?") : rows[0]) + "' instead of WAL");
    }
    if ((rc = run_query(db_, "PRAGMA synchronous=FULL", nullptr, &error)) != SQLITE_OK)
      return fail(rc, "synchronous mode", error);
  }
  if (!have_table) {
    if ((rc = run_query(db_,
                        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                        "ival INTEGER, tval TEXT)",
                        nullptr, &error)) != SQLITE_OK)
      return fail(rc, "creating the table", error);
  }
  if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr)) != SQLITE_OK)
    return fail(rc, "configure", message_for(db_, rc));

  const Attempt prepared = prepare_statements();
  if (prepared.outcome != Outcome::ok) close();
  return prepared;
}

ProgressStore::Attempt ProgressStore::prepare_statements() {
  struct Wanted {
    sqlite3_stmt** slot;
    const char* sql;
  };
  const Wanted wanted[] = {
      {&select_one_, "SELECT kind, ival, tval FROM prefs WHERE key = ?1"},
      {&put_int_,
       "INSERT INTO prefs(key, kind, ival, tval) VALUES(?1, 0, ?2, NULL) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = NULL"},
      {&put_text_,
       "INSERT INTO prefs(key, kind, ival, tval) VALUES(?1, 1, NULL, ?2) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = NULL, tval = excluded.tval"},
      {&select_all_, "SELECT key, kind, ival, tval FROM prefs ORDER BY key"},
  };
  for (const Wanted& w : wanted) {
    const int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.slot, nullptr);
    if (rc != SQLITE_OK)
      return {is_damage(rc) ? Outcome::damaged : Outcome::unusable,
              std::string("preparing statements: ") + message_for(db_, rc)};
  }
  return {Outcome::ok, ""};
}

void ProgressStore::close() {
  for (sqlite3_stmt** stmt : {&select_one_, &put_int_, &put_text_, &select_all_}) {
    (void)sqlite3_finalize(*stmt);  // returns the last step's code, already handled there
    *stmt = nullptr;
  }
  if (db_ == nullptr) return;
  const int rc = sqlite3_close(db_);
  if (rc != SQLITE_OK) {
    // Cannot happen with every statement finalized; if it does, leak the handle rather than
    // leave a dangling one behind.
    warn_line("closing progress store failed (" + std::string(sqlite3_errstr(rc)) + ")");
  }
  db_ = nullptr;
}

void ProgressStore::start_in_memory(const std::string& why) {
  file_.clear();
  const Attempt memory = connect(kMemory);
  if (memory.outcome == Outcome::ok) {
    warn_line(why + "; progress is kept in memory for this run only");
  } else {
    warn_line(why + "; progress cannot be kept at all this run (" + memory.reason + ")");
  }
}

void ProgressStore::report_failure(bool& failing, const std::string& what) {
  if (!failing) warn_line(what);
  failing = true;
}

ProgressStore::Row ProgressStore::lookup(const std::string& key) {
  Row row;
  if (select_one_ == nullptr) return row;
  StatementUse use(select_one_);
  int rc = sqlite3_bind_text64(select_one_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_one_);
  if (rc == SQLITE_ROW) {
    row.found = true;
    row.is_text = sqlite3_column_int(select_one_, 0) == kKindText;
    row.int_value = clamp_to_int(sqlite3_column_int64(select_one_, 1));
    const unsigned char* text = sqlite3_column_text(select_one_, 2);
    if (text != nullptr)
      row.text_value.assign(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(select_one_, 2)));
    read_failing_ = false;
  } else if (rc == SQLITE_DONE) {
    read_failing_ = false;
  } else {
    report_failure(read_failing_, "cannot read progress key '" + key + "' from " +
                                      (file_.empty() ? std::string(kMemory) : file_.string()) +
                                      " (" + message_for(db_, rc) + ")");
  }
  return row;
}

void ProgressStore::run_write(sqlite3_stmt* stmt, const std::string& key) {
  // In autocommit mode this step is the whole transaction: when it returns DONE the row is on
  // disk (synchronous=FULL), which is what lets the game be killed at any moment.
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) {
    write_failing_ = false;
    return;
  }
  report_failure(write_failing_, "cannot save progress key '" + key + "' to " +
                                     (file_.empty() ? std::string(kMemory) : file_.string()) +
                                     " (" + message_for(db_, rc) + "); the game goes on");
}

bool ProgressStore::has_key(const std::string& key) { return lookup(key).found; }

int ProgressStore::read_int(const std::string& key) {
  const Row row = lookup(key);
  return row.found && !row.is_text ? row.int_value : 0;
}

std::string ProgressStore::read_text(const std::string& key) {
  Row row = lookup(key);
  return row.found && row.is_text ? std::move(row.text_value) : std::string();
}

void ProgressStore::write_int(const std::string& key, int value) {
  if (put_int_ == nullptr) {
    report_failure(write_failing_, "cannot save progress key '" + key + "': no store is open");
    return;
  }
  StatementUse use(put_int_);
  int rc = sqlite3_bind_text64(put_int_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(put_int_, 2, value);
  if (rc != SQLITE_OK) {
    report_failure(write_failing_,
                   "cannot save progress key '" + key + "' (" + message_for(db_, rc) + ")");
    return;
  }
  run_write(put_int_, key);
}

void ProgressStore::write_text(const std::string& key, const std::string& value) {
  if (put_text_ == nullptr) {
    report_failure(write_failing_, "cannot save progress key '" + key + "': no store is open");
    return;
  }
  StatementUse use(put_text_);
  int rc = sqlite3_bind_text64(put_text_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK)
    rc = sqlite3_bind_text64(put_text_, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK) {
    report_failure(write_failing_,
                   "cannot save progress key '" + key + "' (" + message_for(db_, rc) + ")");
    return;
  }
  run_write(put_text_, key);
}

std::vector<StoredValue> ProgressStore::entries() {
  std::vector<StoredValue> out;
  if (select_all_ == nullptr) return out;
  StatementUse use(select_all_);
  int rc;
  while ((rc = sqlite3_step(select_all_)) == SQLITE_ROW) {
    StoredValue v{};
    const unsigned char* key = sqlite3_column_text(select_all_, 0);
    if (key != nullptr)
      v.key.assign(reinterpret_cast<const char*>(key),
                   static_cast<size_t>(sqlite3_column_bytes(select_all_, 0)));
    v.is_text = sqlite3_column_int(select_all_, 1) == kKindText;
    if (v.is_text) {
      const unsigned char* text = sqlite3_column_text(select_all_, 3);
      if (text != nullptr)
        v.text_value.assign(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(select_all_, 3)));
    } else {
      v.int_value = clamp_to_int(sqlite3_column_int64(select_all_, 2));
    }
    out.push_back(std::move(v));
  }
  if (rc != SQLITE_DONE) {
    report_failure(read_failing_, "cannot list progress in " +
                                      (file_.empty() ? std::string(kMemory) : file_.string()) +
                                      " (" + message_for(db_, rc) + ")");
  } else {
    read_failing_ = false;
  }
  return out;
}

const fs::path& ProgressStore::file() const { return file_; }

}  // namespace engine
