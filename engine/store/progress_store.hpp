// Owns the player's progress file (DATA_DIR/progress.db): opening it, committing every write
// before returning, and setting a damaged file aside so the game always starts. It knows nothing
// of the game's keys or what they mean, and touches no file in the data directory other than
// progress.db, its -wal/-shm companions and the .corrupt-* copies it moves aside.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoredValue {
  std::string key;
  bool is_text;
  int int_value;
  std::string text_value;
};

// One store per process, used from one thread (the connection is opened without its own mutex).
class ProgressStore {
 public:
  // Opens (creating the directory and file if needed) DIR/progress.db. Never throws: a file that
  // cannot be opened or read, or fails the integrity check, is renamed aside untouched to
  // progress.db.corrupt-<unix seconds>[-N] with its -wal/-shm, one warning names both, and a
  // fresh store is started. If no file can be used at all the store lives in memory for this
  // run (file() is then empty) after one warning.
  static std::unique_ptr<ProgressStore> open(const std::filesystem::path& dir);
  // A store that lives only as long as the process (runs that were given no data directory).
  static std::unique_ptr<ProgressStore> open_in_memory();
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  bool has_key(const std::string& key);
  int read_int(const std::string& key);  // 0 when absent or when the key holds a text
  void write_int(const std::string& key, int value);
  std::string read_text(const std::string& key);  // "" when absent or when the key holds an integer
  void write_text(const std::string& key, const std::string& value);
  std::vector<StoredValue> entries();  // every stored key, sorted by key (byte order)
  // The file backing the store; empty when the store fell back to memory.
  const std::filesystem::path& file() const;

 private:
  enum class Outcome { ok, damaged, unusable };
  struct Attempt {
    Outcome outcome;
    std::string reason;
  };
  struct Row {
    bool found = false;
    bool is_text = false;
    int int_value = 0;
    std::string text_value;
  };

  ProgressStore() = default;
  Attempt connect(const std::string& target);
  Attempt prepare_statements();
  void close();
  void start_in_memory(const std::string& why);
  Row lookup(const std::string& key);
  void run_write(sqlite3_stmt* stmt, const std::string& key);
  void report_failure(bool& failing, const std::string& what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_one_ = nullptr;
  sqlite3_stmt* put_int_ = nullptr;
  sqlite3_stmt* put_text_ = nullptr;
  sqlite3_stmt* select_all_ = nullptr;
  std::filesystem::path file_;
  // A fault that repeats on every save (disk full, lost device) prints one line, not one per call;
  // the flag clears on the next success so a later, separate fault is reported again.
  bool write_failing_ = false;
  bool read_failing_ = false;
};

}  // namespace engine
