#include "engine/store/progress_store.hpp"

#include <sqlite3.h>

#include <cctype>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/store/prefs_table.hpp"
#include "engine/store/set_aside.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "progress.db";
constexpr const char* kMemory = ":memory:";
// The open waits long enough to ride out another instance's start or commit; it runs once, before
// the game needs the store.
constexpr int kOpenWaitMs = 1000;
// A save in play waits no longer than this for a lock: a commit by another instance takes about
// this long, and a lock held longer is better retried later than waited on in a frame.
constexpr int kSaveWaitMs = 5;
constexpr auto kRetryInterval = std::chrono::milliseconds(200);
// A game that is closing lets go of its folder within its close wait and a last checkpoint.
constexpr auto kFolderWait = std::chrono::milliseconds(2000);
// The close is the last chance to save; a second more at exit is worth a player's progress.
constexpr int kCloseWaitMs = 1000;
// Keys named in a warning about unsaved values; the rest are counted.
constexpr size_t kKeysNamed = 5;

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

// Only what SQLite says of the bytes themselves is damage. Everything else (I/O, permissions, a
// file that cannot be opened, a full disk, a lock held elsewhere, no memory) can pass, and a file
// set aside for it would be a healthy save lost to the player.
bool is_damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement to completion, keeping the first column of each row. Returns SQLITE_OK or
// the failing code; *error gets the message while the connection still describes it.
int run_query(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *error = sqlite_message(db, rc);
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
    *error = sqlite_message(db, rc);
    (void)sqlite3_finalize(stmt);  // repeats the step's code, already captured
    return rc;
  }
  rc = sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) *error = sqlite_message(db, rc);
  return rc;
}

// SQLite's integrity report spans many lines and keys may hold anything; a warning stays one line.
std::string one_line(std::string text, size_t limit = std::string::npos) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > limit) text = text.substr(0, limit) + "...";
  return text;
}

void warn_line(const std::string& text) { warn(one_line(text)); }

std::string key_list(const std::set<std::string>& keys) {
  std::string out;
  size_t named = 0;
  for (const std::string& key : keys) {
    if (named == kKeysNamed) break;
    out += (named++ == 0 ? "'" : ", '") + one_line(key, 40) + "'";
  }
  if (keys.size() > named) out += " and " + std::to_string(keys.size() - named) + " more";
  return out;
}

std::string values_phrase(size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

// "its 3 values are", "its 1 value is"
std::string values_are(size_t count) { return values_phrase(count) + (count == 1 ? " is" : " are"); }

// The rows of a live file, opened read-only: unlike a salvage it never touches the file's
// companions, which may belong to another game using the file right now.
std::vector<StoredValue> read_rows(const std::string& name, int flags, int* rc) {
  std::vector<StoredValue> rows;
  sqlite3* db = nullptr;
  *rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (*rc == SQLITE_OK) {
    (void)sqlite3_busy_timeout(db, 5);
    std::string error;  // a read that fails half way keeps what it read
    *rc = read_prefs_rows(db, kSelectAllPrefs, &rows, &error);
  }
  (void)sqlite3_close(db);  // a null handle is a no-op
  return rows;
}

std::string file_uri(const fs::path& file) {
  std::string uri = "file:";
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::vector<StoredValue> read_without_writing(const fs::path& file) {
  int rc = SQLITE_OK;
  std::vector<StoredValue> rows = read_rows(file.string(), SQLITE_OPEN_READONLY, &rc);
  // Another game holds the file and may be writing it: only SQLite's own locking may read it.
  const int primary = rc & 0xff;
  if (!rows.empty() || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return rows;
  // Reading a journal-ahead file needs its -shm, which a full disk or a read-only folder cannot
  // make. With no -wal left over, the main file alone is the whole save and can be read as a
  // file that does not change.
  std::error_code ec;
  const fs::path wal = file.string() + "-wal";
  if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return rows;
  return read_rows(file_uri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &rc);
}

}  // namespace

std::unique_ptr<ProgressStore> ProgressStore::open_in_memory() {
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  if (store->connect(kMemory).outcome != Outcome::ok) store->start_in_memory("cannot open an in-memory store");
  store->fell_back_ = false;  // nothing was meant to outlive the run
  return store;
}

std::unique_ptr<ProgressStore> ProgressStore::open(const fs::path& dir) {
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  try {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      store->start_in_memory("cannot create data directory " + dir.string() + " (" + ec.message() + ")");
      return store;
    }
    const fs::path file = dir / kFileName;
    const std::string name = "progress file " + file.string();
    store->folder_lock_ = std::make_unique<DirectoryLock>(dir, kFolderWait);
    if (store->folder_lock_->state() == DirectoryLock::State::held_elsewhere) {
      // Its owner may be writing it right now: read it only through SQLite's own locking, and
      // never write, check or set it aside.
      const std::vector<StoredValue> rows = read_without_writing(file);
      store->held_elsewhere_ = true;
      store->start_in_memory("another game holds the data folder " + dir.string() + "; " +
                             (rows.empty() ? std::string("nothing of ") + name + " could be read"
                                           : "this run reads the " + values_phrase(rows.size()) + " of " + name) +
                             " and saves nothing of its own");
      store->write_many(rows);
      return store;
    }

    fs::path folder;
    std::string move_error;
    std::string what_happened;
    if (finish_set_aside(file, &folder, &move_error)) {
      what_happened = "was being set aside in " + folder.string() + " when an earlier run stopped; finished that";
    } else if (!folder.empty()) {
      store->start_in_memory(name + " was left half set aside in " + folder.string() +
                             " by an earlier run, and finishing that failed: " + move_error);
      return store;
    } else {
      const Companions before = companions_of(file);
      const Attempt first = store->connect(file.string());
      if (first.outcome == Outcome::ok) {
        store->file_ = file;
        return store;
      }
      if (first.outcome == Outcome::unusable || !fs::exists(fs::symlink_status(file, ec))) {
        // A healthy file that cannot be written this run (full disk, read-only folder) can often
        // still be read: the player keeps the progress they have, though new values live only
        // in memory until the next run.
        const std::vector<StoredValue> rows = read_without_writing(file);
        store->start_in_memory(
            "cannot use " + name + " (" + first.reason + "); it is left as it is" +
            (rows.empty() ? std::string() : " and its " + values_are(rows.size()) + " read for this run"));
        store->write_many(rows);
        return store;
      }
      // The -wal/-shm the check itself made belong to no save; the copy keeps only what was there.
      remove_made_companions(file, before);
      if (!set_aside(file, &folder, &move_error)) {
        // Where the file cannot move, this run still gets what it holds.
        const std::vector<StoredValue> rows = folder.empty() ? salvage_rows(file) : std::vector<StoredValue>{};
        store->start_in_memory(name + " is damaged (" + first.reason + ") and could not be set aside (" + move_error +
                               "); read " + values_phrase(rows.size()) + " from it");
        store->write_many(rows);
        return store;
      }
      what_happened = "is damaged (" + first.reason + "); set it aside in " + folder.string();
    }

    const std::vector<StoredValue> rows = salvage_rows(folder / kFileName);
    const Attempt fresh = store->connect(file.string());
    if (fresh.outcome != Outcome::ok) {
      store->start_in_memory(name + " " + what_happened + ", but cannot start a fresh one (" + fresh.reason +
                             "); kept the " + values_phrase(rows.size()) + " that could still be read");
    } else {
      store->file_ = file;
      warn_line(name + " " + what_happened + " and started a fresh one with the " + values_phrase(rows.size()) +
                " that could still be read");
    }
    store->write_many(rows);
  } catch (const std::exception& e) {
    // Only allocation can get here; the filesystem calls above all report through error codes.
    store->close();
    store->start_in_memory(std::string("cannot open progress store (") + e.what() + ")");
  }
  return store;
}

ProgressStore::~ProgressStore() {
  if (!unsaved_.empty() && db_ != nullptr) {
    (void)sqlite3_busy_timeout(db_, kCloseWaitMs);  // only fails for a null handle
    const std::set<std::string> keys = unsaved_;
    if (!save_unsaved())
      warn_line("closing the progress store without saving " + values_phrase(keys.size()) + " to " + where() + " (" +
                key_list(keys) + "); they are lost");
  }
  close();
}

ProgressStore::Attempt ProgressStore::connect(const std::string& target) {
  close();
  known_.clear();
  unsaved_.clear();
  const bool in_memory = target == kMemory;
  auto fail = [this](int rc, const std::string& step, const std::string& detail) {
    // The first lines of a damage report say enough; the rest stays in the file set aside.
    Attempt result{is_damage(rc) ? Outcome::damaged : Outcome::unusable, step + ": " + one_line(detail, 160)};
    close();
    return result;
  };

  int rc =
      sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open", sqlite_message(db_, rc));
  if ((rc = sqlite3_extended_result_codes(db_, 1)) != SQLITE_OK)
    return fail(rc, "extended result codes", sqlite_message(db_, rc));
  // Until the file has passed its checks, closing must not checkpoint: that would write pages
  // from the -wal into a file we are about to keep as evidence.
  if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)) != SQLITE_OK)
    return fail(rc, "configure", sqlite_message(db_, rc));
  if ((rc = sqlite3_busy_timeout(db_, kOpenWaitMs)) != SQLITE_OK)
    return fail(rc, "busy timeout", sqlite_message(db_, rc));
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "open", "the file is read-only");

  std::string error;
  std::vector<std::string> rows;
  if ((rc = run_query(db_, "PRAGMA quick_check", &rows, &error)) != SQLITE_OK)
    return fail(rc, "integrity check", error);
  if (rows.size() != 1 || rows[0] != "ok")
    return fail(SQLITE_CORRUPT, "integrity check", rows.empty() ? "no result" : rows[0]);

  bool have_table = false;
  bool ours = false;
  if ((rc = inspect_prefs_table(db_, &have_table, &ours, &error)) != SQLITE_OK)
    return fail(rc, "reading the schema", error);
  if (have_table && !ours) return fail(SQLITE_CORRUPT, "reading the schema", "the prefs table has another layout");
  std::vector<StoredValue> stored;
  // Reading every row proves the table is usable now, rather than on the first read in-game.
  if (have_table && (rc = read_prefs_rows(db_, kSelectAllPrefs, &stored, &error)) != SQLITE_OK)
    return fail(rc, "reading the table", error);

  if (!in_memory) {
    rows.clear();
    if ((rc = run_query(db_, "PRAGMA journal_mode=WAL", &rows, &error)) != SQLITE_OK)
      return fail(rc, "journal mode", error);
    if (rows.size() != 1 || rows[0] != "wal") {
      // Some filesystems cannot share memory for WAL; the rollback journal with FULL sync is
      // slower but just as durable, so this is worth a line and not a lost store.
      warn_line("progress file " + target + " stays in journal mode '" + (rows.empty() ? std::string("?") : rows[0]) +
                "' instead of WAL");
    }
    if ((rc = run_query(db_, "PRAGMA synchronous=FULL", nullptr, &error)) != SQLITE_OK)
      return fail(rc, "synchronous mode", error);
  }
  if (!have_table && (rc = run_query(db_, kCreatePrefsTable, nullptr, &error)) != SQLITE_OK)
    return fail(rc, "creating the table", error);
  if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr)) != SQLITE_OK)
    return fail(rc, "configure", sqlite_message(db_, rc));
  if ((rc = sqlite3_busy_timeout(db_, kSaveWaitMs)) != SQLITE_OK)
    return fail(rc, "busy timeout", sqlite_message(db_, rc));

  const Attempt prepared = prepare_statements();
  if (prepared.outcome != Outcome::ok) {
    close();
    return prepared;
  }
  for (StoredValue& v : stored) known_.emplace(v.key, std::move(v));
  return prepared;
}

ProgressStore::Attempt ProgressStore::prepare_statements() {
  struct Wanted {
    sqlite3_stmt** slot;
    const char* sql;
  };
  const Wanted wanted[] = {
      {&select_one_, "SELECT key, kind, ival, tval FROM prefs WHERE key = ?1"},
      {&put_int_,
       "INSERT INTO prefs(key, kind, ival, tval) VALUES(?1, 0, ?2, NULL) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = NULL"},
      {&put_text_,
       "INSERT INTO prefs(key, kind, ival, tval) VALUES(?1, 1, NULL, ?2) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = NULL, tval = excluded.tval"},
  };
  for (const Wanted& w : wanted) {
    const int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.slot, nullptr);
    if (rc != SQLITE_OK)
      return {is_damage(rc) ? Outcome::damaged : Outcome::unusable,
              std::string("preparing statements: ") + sqlite_message(db_, rc)};
  }
  return {Outcome::ok, ""};
}

void ProgressStore::close() {
  for (sqlite3_stmt** stmt : {&select_one_, &put_int_, &put_text_}) {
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
  fell_back_ = true;
  const Attempt memory = connect(kMemory);
  if (memory.outcome == Outcome::ok) {
    warn_line(why + "; progress is kept in memory for this run only");
  } else {
    warn_line(why + "; progress cannot be kept at all this run (" + memory.reason + ")");
  }
}

std::string ProgressStore::where() const { return file_.empty() ? kMemory : file_.string(); }

void ProgressStore::remember(const StoredValue& value) {
  known_[value.key] = value;
  unsaved_.insert(value.key);
}

void ProgressStore::save_if_due() {
  if (!unsaved_.empty() && std::chrono::steady_clock::now() >= next_save_try_) (void)save_unsaved();
}

int ProgressStore::put(const StoredValue& value) {
  sqlite3_stmt* stmt = value.is_text ? put_text_ : put_int_;
  StatementUse use(stmt);
  int rc = sqlite3_bind_text64(stmt, 1, value.key.data(), value.key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK)
    rc = value.is_text ? sqlite3_bind_text64(stmt, 2, value.text_value.data(), value.text_value.size(), SQLITE_STATIC,
                                             SQLITE_UTF8)
                       : sqlite3_bind_int(stmt, 2, value.int_value);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool ProgressStore::save_unsaved() {
  if (unsaved_.empty()) return true;
  int rc = SQLITE_MISUSE;
  std::string error = "no store is open";
  if (db_ != nullptr) {
    // Every unsaved value in one transaction: a batch written while the file was locked reaches
    // the file whole, and a commit is one fsync however many values it carries.
    rc = run_query(db_, "BEGIN IMMEDIATE", nullptr, &error);
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it)
      if ((rc = put(known_.at(*it))) != SQLITE_OK) error = sqlite_message(db_, rc);
    if (rc == SQLITE_OK) rc = run_query(db_, "COMMIT", nullptr, &error);
    // Some failures (a full disk, an I/O error) roll back by themselves; the rest need it said.
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) {
      std::string ignored;  // the first error is the one worth reporting
      (void)run_query(db_, "ROLLBACK", nullptr, &ignored);
    }
  }
  if (rc == SQLITE_OK) {
    unsaved_.clear();
    save_failing_ = false;
    return true;
  }
  next_save_try_ = std::chrono::steady_clock::now() + kRetryInterval;
  if (!save_failing_)
    warn_line("cannot save progress to " + where() + " yet (" + error + "); " + key_list(unsaved_) +
              " kept in memory and saved as soon as the file takes them");
  save_failing_ = true;
  return false;
}

std::optional<StoredValue> ProgressStore::lookup(const std::string& key) {
  save_if_due();
  if (unsaved_.count(key) == 0 && select_one_ != nullptr) {
    StatementUse use(select_one_);
    std::vector<StoredValue> found;
    std::string error;
    int rc = sqlite3_bind_text64(select_one_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
      rc = step_prefs_rows(db_, select_one_, &found, &error);
    else
      error = sqlite_message(db_, rc);
    if (rc == SQLITE_OK) {
      read_failing_ = false;
      if (found.empty()) {
        known_.erase(key);
        return std::nullopt;
      }
      known_[key] = found.front();
      return found.front();
    }
    if (!read_failing_)
      warn_line("cannot read progress key '" + key + "' from " + where() + " (" + error +
                "); answering with the values last read");
    read_failing_ = true;
  }
  const auto it = known_.find(key);
  if (it == known_.end()) return std::nullopt;
  return it->second;
}

bool ProgressStore::has_key(const std::string& key) { return lookup(key).has_value(); }

int ProgressStore::read_int(const std::string& key) {
  const std::optional<StoredValue> v = lookup(key);
  return v && !v->is_text ? v->int_value : 0;
}

std::string ProgressStore::read_text(const std::string& key) {
  std::optional<StoredValue> v = lookup(key);
  return v && v->is_text ? std::move(v->text_value) : std::string();
}

void ProgressStore::write_int(const std::string& key, int value) { write_many({StoredValue{key, false, value, ""}}); }

void ProgressStore::write_text(const std::string& key, const std::string& value) {
  write_many({StoredValue{key, true, 0, value}});
}

void ProgressStore::write_many(const std::vector<StoredValue>& values) {
  if (values.empty()) return;
  for (const StoredValue& v : values)
    remember(v.is_text ? StoredValue{v.key, true, 0, v.text_value} : StoredValue{v.key, false, v.int_value, ""});
  save_if_due();
}

bool ProgressStore::save_pending() { return save_unsaved(); }

std::vector<StoredValue> ProgressStore::entries() {
  save_if_due();
  std::vector<StoredValue> rows;
  std::string error = "no store is open";
  const int rc = db_ != nullptr ? read_prefs_rows(db_, kSelectAllPrefs, &rows, &error) : SQLITE_MISUSE;
  if (rc != SQLITE_OK) {
    if (!read_failing_)
      warn_line("cannot list progress in " + where() + " (" + error + "); answering with the values last read");
    read_failing_ = true;
    std::vector<StoredValue> out;
    for (const auto& [key, value] : known_) out.push_back(value);
    return out;
  }
  read_failing_ = false;
  std::map<std::string, StoredValue> listed;
  for (StoredValue& v : rows) {
    if (unsaved_.count(v.key) == 0) known_[v.key] = v;
    listed.emplace(v.key, std::move(v));
  }
  for (const std::string& key : unsaved_) listed[key] = known_.at(key);
  std::vector<StoredValue> out;
  out.reserve(listed.size());
  for (auto& [key, value] : listed) out.push_back(std::move(value));
  return out;
}

const fs::path& ProgressStore::file() const { return file_; }

std::string ProgressStore::unsaved_notice() const {
  if (held_elsewhere_)
    return "PROGRESS NOT SAVED: The game is already open in another window. Nothing you do here is "
           "kept, so play in the other one.";
  if (fell_back_)
    return "PROGRESS NOT SAVED: The progress folder cannot be written. Nothing you do in this game "
           "is kept.";
  if (save_failing_ && !unsaved_.empty())
    return "PROGRESS NOT SAVED YET: The progress file cannot take it right now. The game keeps "
           "trying.";
  return {};
}

}  // namespace engine
