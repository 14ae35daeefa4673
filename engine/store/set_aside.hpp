// Setting a damaged progress file aside, and what it can still give. Each set-aside is a folder
// DATA_DIR/progress.db.corrupt-<unix seconds>[-N]/ holding the file and its -wal/-shm under their
// own names. The folder is made first, the -wal and -shm go in next and the main file last, so a
// folder without progress.db while progress.db is still beside it is a set-aside a killed run left
// half done, and the next start finishes it. Nothing here writes into a damaged file or replaces an
// existing name; it touches only progress.db, its -wal/-shm and the set-aside folders.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/stored_value.hpp"

namespace engine {

// Which of a file's -wal and -shm exist, taken before an open so that what the open itself made
// can be told from what was there.
struct Companions {
  bool wal = false;
  bool shm = false;
};
Companions companions_of(const std::filesystem::path& file);

// Removes what an open of FILE made that was not there BEFORE: an empty -wal and a new -shm (an
// index SQLite rebuilds from the -wal). A -wal that has gained content is kept.
void remove_made_companions(const std::filesystem::path& file, Companions before);

// Moves FILE, its -wal and its -shm into a new set-aside folder. On failure *error says what
// stayed where; anything already moved stays in the folder for the next start to finish.
bool set_aside(const std::filesystem::path& file, std::filesystem::path* folder, std::string* error);

// Finishes a set-aside that a killed run left half done next to FILE. Returns false with *folder
// empty when there is none; false with *error set when one was found but could not be finished.
bool finish_set_aside(const std::filesystem::path& file, std::filesystem::path* folder, std::string* error);

// Every row that can still be read from COPY, a set-aside progress.db: the table is scanned from
// both ends so that one bad page in the middle costs only the rows it holds. COPY and its -wal
// are not written (no checkpoint); the files the read itself makes are removed again.
std::vector<StoredValue> salvage_rows(const std::filesystem::path& copy);

// The data folder's one writer: an exclusive lock on the folder, held by the store for as long as
// it uses the folder, so that only one game at a time judges, sets aside, creates or writes its
// progress. A second game on the folder learns at its start that the folder is held, rather than
// having its writes lost later. A folder that cannot be locked at all (a file system without
// locks) is used without one, as SQLite's own locks still keep the file whole.
class DirectoryLock {
 public:
  enum class State { owned, held_elsewhere, unlockable };
  // Waits up to `wait` for a game that is closing to let go.
  DirectoryLock(const std::filesystem::path& dir, std::chrono::milliseconds wait);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::unlockable;
};

}  // namespace engine
