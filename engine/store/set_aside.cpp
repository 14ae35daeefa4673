#include "engine/store/set_aside.hpp"

#include <fcntl.h>  // AT_FDCWD, open
#include <sqlite3.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>

#include "engine/store/prefs_table.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

bool taken(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  // If we cannot even tell, treat the name as taken: a wrong "free" could overwrite a file.
  if (ec && ec != std::errc::no_such_file_or_directory) return true;
  return fs::exists(st);
}

fs::path with_suffix(const fs::path& file, const char* suffix) { return file.string() + suffix; }

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // Filesystems without RENAME_NOREPLACE get a checked plain rename; the race it leaves open is
  // closed by the directory lock the store holds while it opens.
  if (taken(to)) return EEXIST;
  if (!taken(from)) return ENOENT;
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec ? ec.value() : 0;
}

// The -wal and -shm go first and the main file last: until the main file has moved, the folder
// reads as unfinished and the next start completes it. Without its -wal beside it the main file
// would open as an older, healthy-looking store and the -wal's commits would be lost to the game.
bool move_into(const fs::path& file, const fs::path& folder, std::string* error) {
  const fs::path name = file.filename();
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path from = with_suffix(file, suffix);
    if (!taken(from)) continue;
    const int err = rename_no_replace(from, folder / with_suffix(name, suffix));
    if (err != 0 && err != ENOENT) {  // ENOENT: gone since we looked, nothing left to move
      *error = "cannot move " + from.string() + " into " + folder.string() + " (" + std::strerror(err) + ")";
      return false;
    }
  }
  const int err = rename_no_replace(file, folder / name);
  if (err != 0) {
    *error = "cannot move " + file.string() + " into " + folder.string() + " (" + std::strerror(err) + ")";
    return false;
  }
  return true;
}

}  // namespace

Companions companions_of(const fs::path& file) {
  return {taken(with_suffix(file, "-wal")), taken(with_suffix(file, "-shm"))};
}

void remove_made_companions(const fs::path& file, Companions before) {
  std::error_code ec;
  const fs::path wal = with_suffix(file, "-wal");
  if (!before.wal && fs::is_regular_file(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) == 0)
    fs::remove(wal, ec);
  const fs::path shm = with_suffix(file, "-shm");
  if (!before.shm && fs::is_regular_file(fs::symlink_status(shm, ec))) fs::remove(shm, ec);
}

bool set_aside(const fs::path& file, fs::path* folder, std::string* error) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = file.string() + ".corrupt-" + std::to_string(seconds);
  for (int n = 0; n < 10000; ++n) {
    const fs::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
    // mkdir never takes over an existing name, so two set-asides cannot share a folder.
    if (mkdir(candidate.c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;
      *error = "cannot make " + candidate.string() + " (" + std::strerror(errno) + ")";
      return false;
    }
    *folder = candidate;
    return move_into(file, candidate, error);
  }
  *error = "no free name for the set-aside folder";
  return false;
}

bool finish_set_aside(const fs::path& file, fs::path* folder, std::string* error) {
  folder->clear();
  if (!taken(file)) return false;
  const std::string prefix = file.filename().string() + ".corrupt-";
  std::set<fs::path> unfinished;  // sorted, so the oldest name is finished first
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code status_ec;
    if (!fs::is_directory(fs::symlink_status(p, status_ec))) continue;
    if (!taken(p / file.filename())) unfinished.insert(p);
  }
  if (unfinished.empty()) return false;
  *folder = *unfinished.begin();
  return move_into(file, *folder, error);
}

std::vector<StoredValue> salvage_rows(const fs::path& copy) {
  std::vector<StoredValue> rows;
  const Companions before = companions_of(copy);
  sqlite3* db = nullptr;
  // No CREATE: a copy that is not there gives nothing rather than a new empty file.
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "PRAGMA query_only=ON", nullptr, nullptr, nullptr) == SQLITE_OK) {
    // A file cut short fails every statement unless SQLite may read the pages that are left as
    // they are; query_only keeps that from ever turning into a write.
    (void)sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    std::string error;  // a damaged copy fails somewhere; what was read up to there is the result
    (void)read_prefs_rows(db, "SELECT key, kind, ival, tval FROM prefs ORDER BY rowid", &rows, &error);
    std::vector<StoredValue> from_end;
    (void)read_prefs_rows(db, "SELECT key, kind, ival, tval FROM prefs ORDER BY rowid DESC", &from_end, &error);
    std::set<std::string> seen;
    for (const StoredValue& v : rows) seen.insert(v.key);
    for (StoredValue& v : from_end)
      if (seen.insert(v.key).second) rows.push_back(std::move(v));
  }
  (void)sqlite3_close(db);  // no statement is left open; a null handle is a no-op
  remove_made_companions(copy, before);
  return rows;
}

DirectoryLock::DirectoryLock(const fs::path& dir, std::chrono::milliseconds wait) {
  // Close-on-exec, so that a program the game starts (a browser for an address) never inherits
  // the folder and keeps it held after the game has gone.
  fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::owned;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;  // this file system has no locks to give
    if (std::chrono::steady_clock::now() >= give_up) {
      state_ = State::held_elsewhere;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  close(fd_);
  fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace engine
