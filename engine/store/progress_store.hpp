// Owns the player's progress file (DATA_DIR/progress.db): opening it, saving every write, keeping
// the values the file could not take yet, and setting a damaged file aside (set_aside.hpp) so the
// game always starts with whatever could be kept. It knows nothing of the game's keys or what they
// mean, and touches no file in the data directory but progress.db, its -wal/-shm and the set-aside
// folders. One store per process, used from one thread (the connection has no mutex of its own).
//
// Saving. A write is visible to later reads at once. It is committed before the call returns when
// the file takes it (WAL journal, synchronous FULL, so it survives a killed process). When it
// cannot (another process holds the lock, the disk is full) the value stays in memory, one warning
// says what is not saved yet, and every later read or write tries again at most every 200 ms, the
// close of the store at the latest. No attempt waits more than a few milliseconds for a lock, so a
// locked file costs a frame nothing noticeable; only the open and the close wait up to a second.
// Unsaved values always go to the file together in one transaction, which is what makes a
// write_many all-or-nothing in the file as well as in memory.
//
// Damage. Only a file SQLite calls "not a database" or "corrupt", a failing integrity check, or a
// prefs table of another layout is damage: the file is set aside, every row that can still be read
// is copied into a fresh store, and one warning says where the copy is and how many values were
// kept. An I/O error, a file or folder without permission, a full disk or a lock held elsewhere say
// nothing about the file's bytes: the file is left as it is and this run keeps progress in memory
// after one warning (file() is then empty), starting from what the file holds wherever it can be
// read without writing (a full disk, a read-only folder).
//
// One game per folder. The store holds the data folder (set_aside.hpp's DirectoryLock) from its
// open to its close. A game that opens while another holds the folder reads the progress as it
// stands, keeps this run's values in memory only, and says so through unsaved_notice(), which the
// game's screen shows for as long as it runs: two games on one folder can then never overwrite or
// drop each other's writes (cash earned in one window, spent in the other), and the player is told
// at the start, not after a level's payout has gone missing.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/store/set_aside.hpp"
#include "engine/store/stored_value.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class ProgressStore {
 public:
  // Opens (creating the directory and file if needed) DIR/progress.db. Never throws; see the top
  // of this file for what happens to a damaged or unusable file.
  static std::unique_ptr<ProgressStore> open(const std::filesystem::path& dir);
  // A store that lives only as long as the process (runs that were given no data directory).
  static std::unique_ptr<ProgressStore> open_in_memory();
  // Saves what is still unsaved, waiting up to a second for a lock; says what is lost if it cannot.
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  bool has_key(const std::string& key);
  int read_int(const std::string& key);  // 0 when absent or when the key holds a text
  void write_int(const std::string& key, int value);
  std::string read_text(const std::string& key);  // "" when absent or when the key holds an integer
  void write_text(const std::string& key, const std::string& value);
  // Writes several keys as one: reads see all of them at once and the file gets all or none, even
  // if the game is killed halfway. Meant for a purchase, where cash and the train bought must never
  // be out of step (the showroom is to use it).
  void write_many(const std::vector<StoredValue>& values);
  std::vector<StoredValue> entries();  // every stored key, sorted by key (byte order)
  // Tries to save every value not yet in the file now, without the wait between attempts; true
  // when nothing is left unsaved.
  bool save_pending();
  // The file backing the store; empty when the store fell back to memory.
  const std::filesystem::path& file() const;
  // Another game held the data folder when this store opened.
  bool held_elsewhere() const { return held_elsewhere_; }
  // Why this run's progress is not reaching the file, in a few words for the player's screen;
  // empty while every write is saved, and for a store meant to live in memory.
  std::string unsaved_notice() const;

 private:
  enum class Outcome { ok, damaged, unusable };
  struct Attempt {
    Outcome outcome;
    std::string reason;
  };

  ProgressStore() = default;
  Attempt connect(const std::string& target);
  Attempt prepare_statements();
  void close();
  void start_in_memory(const std::string& why);
  std::optional<StoredValue> lookup(const std::string& key);
  void remember(const StoredValue& value);
  void save_if_due();
  bool save_unsaved();
  int put(const StoredValue& value);
  std::string where() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_one_ = nullptr;
  sqlite3_stmt* put_int_ = nullptr;
  sqlite3_stmt* put_text_ = nullptr;
  std::filesystem::path file_;
  std::unique_ptr<DirectoryLock> folder_lock_;
  bool held_elsewhere_ = false;
  // Set when a store given a folder fell back to memory: nothing of this run will be kept.
  bool fell_back_ = false;
  // The last value read or written for each key: reads fall back on it when the file cannot be
  // read, so a passing fault never shows the game a zero where the player has progress.
  std::map<std::string, StoredValue> known_;
  // Keys whose value in known_ the file does not hold yet.
  std::set<std::string> unsaved_;
  std::chrono::steady_clock::time_point next_save_try_{};
  // A fault that repeats on every call (disk full, lost device) prints one line, not one per call;
  // the flag clears on the next success so a later, separate fault is reported again.
  bool save_failing_ = false;
  bool read_failing_ = false;
};

}  // namespace engine
