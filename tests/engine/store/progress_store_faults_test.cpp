// The progress store against the faults of a real machine: another process holding the file, a
// full disk, missing permissions, a kill in the middle of writing, two games on one folder. Each
// fault that involves another process uses a real one (fork), because SQLite's file locks are
// shared by every connection of a process.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/store/progress_store.hpp"
#include "store_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using engine::ProgressStore;
using engine::StoredValue;
using namespace store_test;

constexpr uid_t kNobody = 65534;

struct Pipe {
  int r = -1;
  int w = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      r = fds[0];
      w = fds[1];
    }
  }
  ~Pipe() {
    if (r >= 0) close(r);
    if (w >= 0) close(w);
  }
  void send(char c) const { (void)!write(w, &c, 1); }
  char receive() const {
    char c = 0;
    return read(r, &c, 1) == 1 ? c : '\0';
  }
};

// Runs BODY in a child process; its return value is the child's exit code.
pid_t spawn(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The child's exit code, or 128 + the signal that ended it.
int wait_for(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Another process holding the progress file with SQL until released (or until this object goes).
class LockHolder {
 public:
  LockHolder(const fs::path& db, const char* sql) {
    pid_ = spawn([&] {
      sqlite3* raw = nullptr;
      const bool held = sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
      ready_.send(held ? 'y' : 'n');
      release_.receive();
      return held ? 0 : 1;  // exiting drops the lock and rolls back what it left open
    });
    held_ = ready_.receive() == 'y';
  }
  ~LockHolder() { release(); }
  bool held() const { return held_; }
  void release() {
    if (pid_ <= 0) return;
    release_.send('x');
    wait_for(pid_);
    pid_ = -1;
  }

 private:
  Pipe ready_;
  Pipe release_;
  pid_t pid_ = -1;
  bool held_ = false;
};

struct ProbeResult {
  int code;
  std::string out;
  std::string err;
};

class StoreFaultTest : public StoreTest {
 protected:
  // Opens the store on DATA in a child process (as nobody when UNPRIVILEGED and we are root, so
  // that permissions mean something) and runs BODY on it; BODY's text and the child's stderr,
  // including what the store's close says, come back.
  ProbeResult probe(const fs::path& data, bool unprivileged, const std::function<std::string(ProgressStore&)>& body) {
    const fs::path out_file = dir_ / "probe.out";
    const fs::path err_file = dir_ / "probe.err";
    const pid_t pid = spawn([&] {
      const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || dup2(err, 2) < 0) return 90;
      if (unprivileged && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        return 91;
      std::string text;
      {
        auto store = ProgressStore::open(data);
        text = body(*store);
      }
      return write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 92;
    });
    const int code = wait_for(pid);
    return {code, read_bytes(out_file), read_bytes(err_file)};
  }

  // A healthy store in DATA holding level 7 and name "Driver", closed; owned by nobody when we are
  // root so an unprivileged probe may use it.
  void make_healthy_store(const fs::path& data) {
    {
      auto store = ProgressStore::open(data);
      store->write_int("level", 7);
      store->write_text("name", "Driver");
      ASSERT_EQ(store->file(), data / "progress.db");
    }
    if (geteuid() != 0) return;
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    for (const fs::path& p : {data, data / "progress.db"}) ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0) << p;
  }

  void expect_healthy_store(const fs::path& data) {
    std::string err;
    auto store = open_capturing(data, &err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(store->file(), data / "progress.db");
    EXPECT_EQ(store->read_int("level"), 7);
    EXPECT_EQ(store->read_text("name"), "Driver");
  }
};

// The body for a probe of a store that must be running on memory: the run sees what the file
// held where it could still be read, still gets working progress, and file() says it has no file.
std::string write_and_read_back(ProgressStore& store) {
  const int kept = store.read_int("level");
  store.write_int("level", 9);
  return store.file().string() + "|" + std::to_string(kept) + "|" + std::to_string(store.read_int("level"));
}

// `kept`: the level the run saw before writing its own (7 where the file could be read, 0 where
// not even that was possible).
void expect_memory_run_that_left_the_file(const ProbeResult& run, const fs::path& data, const Bytes& before, int kept) {
  EXPECT_EQ(run.code, 0);
  std::string want = "|";
  want += std::to_string(kept);
  want += "|9";
  EXPECT_EQ(run.out, want) << "not running on memory, or not what the file held";
  EXPECT_EQ(line_count(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("memory"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("left as it is"), std::string::npos) << run.err;
  EXPECT_TRUE(aside_copies(data).empty()) << "a healthy file was set aside";
  EXPECT_TRUE(read_bytes(data / "progress.db") == before) << "the file was changed";
}

TEST_F(StoreFaultTest, StartUpFaultsLeaveTheFileAloneAndRunOnMemory) {
  if (geteuid() == 0 && probe(dir_, true, [](ProgressStore&) { return ""; }).code == 91)
    GTEST_SKIP() << "running as root but cannot drop privileges to nobody";
  std::unique_ptr<LockHolder> holder;
  struct Fault {
    const char* name;
    bool unprivileged;
    int kept;
    std::function<void(const fs::path&)> apply;
    std::function<void(const fs::path&)> undo;
  };
  const std::vector<Fault> faults = {
      {"a file the player cannot read", true, 0,
       [](const fs::path& d) { ASSERT_EQ(chmod((d / "progress.db").c_str(), 0), 0); },
       [](const fs::path& d) { ASSERT_EQ(chmod((d / "progress.db").c_str(), 0644), 0); }},
      {"a read-only data folder", true, 7, [](const fs::path& d) { ASSERT_EQ(chmod(d.c_str(), 0555), 0); },
       [](const fs::path& d) { ASSERT_EQ(chmod(d.c_str(), 0755), 0); }},
      // In exclusive locking mode the other process keeps even readers out until it exits.
      {"another process holding an exclusive lock", false, 0,
       [&](const fs::path& d) {
         holder =
             std::make_unique<LockHolder>(d / "progress.db", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
         ASSERT_TRUE(holder->held());
       },
       [&](const fs::path&) { holder.reset(); }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    const fs::path data = dir_ / ("data-" + std::to_string(&f - faults.data()));
    make_healthy_store(data);
    const Bytes before = read_bytes(data / "progress.db");
    f.apply(data);
    const ProbeResult run = probe(data, f.unprivileged, write_and_read_back);
    f.undo(data);
    expect_memory_run_that_left_the_file(run, data, before, f.kept);
    expect_healthy_store(data);
  }
}

// Removes the filler on the way out, whatever the test did before.
struct Filler {
  fs::path path;
  // Writes until the filesystem says it is full.
  bool fill() {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const std::string chunk(4096, 'f');
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    const int err = errno;
    close(fd);
    return err == ENOSPC;
  }
  void empty() {
    std::error_code ec;
    fs::remove(path, ec);
  }
  ~Filler() { empty(); }
};

struct Mount {
  fs::path at;
  bool mounted = false;
  ~Mount() {
    if (mounted) umount2(at.c_str(), MNT_DETACH);
  }
};

TEST_F(StoreFaultTest, FullDiskLosesNeitherTheFileNorAWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one needs root";
  Mount small{dir_ / "small"};
  fs::create_directories(small.at);
  if (mount("tmpfs", small.at.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "), so there is no disk to fill";
  small.mounted = true;
  const fs::path data = small.at / "data";
  make_healthy_store(data);
  const Bytes before = read_bytes(data / "progress.db");
  Filler filler{small.at / "filler"};

  // At start-up.
  ASSERT_TRUE(filler.fill());
  std::string err;
  auto store = open_capturing(data, &err);
  const ProbeResult run{0, write_and_read_back(*store), err};
  testing::internal::CaptureStderr();
  store.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  expect_memory_run_that_left_the_file(run, data, before, 7);
  filler.empty();
  expect_healthy_store(data);

  // In play: a purchase made while the disk is full is read back whole at once and saved whole
  // once there is room again.
  store = ProgressStore::open(data);
  ASSERT_EQ(store->file(), data / "progress.db");
  ASSERT_TRUE(filler.fill());
  const std::string big(300 * 1024, 't');
  testing::internal::CaptureStderr();
  store->write_many({{"level", false, 8, ""}, {"name", true, 0, big}});
  EXPECT_FALSE(store->save_pending());
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->read_int("level"), 8);
  EXPECT_EQ(store->read_text("name"), big);
  EXPECT_EQ(line_count(err), 1) << err;
  EXPECT_NE(err.find("'level', 'name'"), std::string::npos) << err;
  filler.empty();
  EXPECT_TRUE(store->save_pending());
  store.reset();
  store = ProgressStore::open(data);
  EXPECT_EQ(store->read_int("level"), 8);
  EXPECT_EQ(store->read_text("name"), big);
  EXPECT_TRUE(aside_copies(data).empty());
}

TEST_F(StoreFaultTest, WritesWhileAnotherProcessHoldsTheFileAreKeptAndSavedLater) {
  enum class End { released_then_saved, released_before_close, held_past_close };
  for (End end : {End::released_then_saved, End::released_before_close, End::held_past_close}) {
    SCOPED_TRACE(static_cast<int>(end));
    const fs::path data = dir_ / ("data-" + std::to_string(static_cast<int>(end)));
    auto store = ProgressStore::open(data);
    store->write_int("before", 1);
    LockHolder holder(data / "progress.db", "BEGIN IMMEDIATE");
    ASSERT_TRUE(holder.held());

    // How long a write waits while the file is taken is measured in bench_store.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) store->write_int("k/" + std::to_string(i), i);
    store->write_many({{"cash", false, 500, ""}, {"train", true, 0, "3"}});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line_count(err), 1) << err;
    EXPECT_NE(err.find("'k/0'"), std::string::npos) << err;

    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->read_int("k/" + std::to_string(i)), i);
    EXPECT_EQ(store->read_int("cash"), 500);
    EXPECT_EQ(store->read_text("train"), "3");
    EXPECT_EQ(store->read_int("before"), 1);
    EXPECT_EQ(store->entries().size(), 23u);

    testing::internal::CaptureStderr();
    if (end == End::released_then_saved) {
      holder.release();
      EXPECT_TRUE(store->save_pending());
      store.reset();
    } else if (end == End::released_before_close) {
      holder.release();
      store.reset();
    } else {
      store.reset();
      holder.release();
    }
    const std::string close_err = testing::internal::GetCapturedStderr();
    const bool saved = end != End::held_past_close;
    if (saved)
      EXPECT_EQ(close_err, "");
    else
      EXPECT_NE(close_err.find("lost"), std::string::npos) << close_err;

    std::string reopen_err;
    auto reopened = open_capturing(data, &reopen_err);
    EXPECT_EQ(reopen_err, "");
    EXPECT_EQ(reopened->read_int("before"), 1);
    EXPECT_EQ(reopened->read_int("k/19"), saved ? 19 : 0);
    EXPECT_EQ(reopened->read_int("cash"), saved ? 500 : 0);
    EXPECT_EQ(reopened->read_text("train"), saved ? "3" : "");
  }
}

TEST_F(StoreFaultTest, KillDuringWritesKeepsEveryWriteThatReturned) {
  Pipe progress;
  const pid_t writer = spawn([&] {
    auto store = ProgressStore::open(dir_);
    for (int i = 0;; ++i) {
      store->write_int("n/" + std::to_string(i), i);
      store->write_many({{"cash", false, i, ""}, {"train", true, 0, std::to_string(i)}});
      if (write(progress.w, &i, sizeof i) != sizeof i) return 1;
    }
  });
  int last = -1;
  for (int i; last < 300 && read(progress.r, &i, sizeof i) == sizeof i;) last = i;
  kill(writer, SIGKILL);
  EXPECT_EQ(wait_for(writer), 128 + SIGKILL);
  ASSERT_GE(last, 300);

  std::string err;
  auto store = open_capturing(dir_, &err);
  EXPECT_EQ(err, "") << "the file was hurt by the kill";
  EXPECT_EQ(store->file(), db());
  for (int i = 0; i <= last; ++i) ASSERT_EQ(store->read_int("n/" + std::to_string(i)), i) << i;
  const int cash = store->read_int("cash");
  EXPECT_GE(cash, last);
  EXPECT_EQ(store->read_text("train"), std::to_string(cash)) << "a purchase was saved in half";
}

// One game at a time writes a folder. Two started together each write 3,000 values of their own:
// a game either keeps every one of them in the file, or learned at its open that another game
// held the folder, said so, and left the file without a value of its own. One of them owns it.
TEST_F(StoreFaultTest, TwoGamesStartedTogetherOnOneFolderLoseNoWriteUntold) {
  constexpr int kWrites = 3000;
  constexpr int kOwned = 0, kHeldElsewhere = 10;  // the games' exit codes
  // A few rounds, each on a folder neither has made yet, so the two race to create file and table.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const fs::path data = dir_ / ("round-" + std::to_string(round));
    Pipe go;
    std::vector<pid_t> games;
    for (const char* name : {"a", "b"}) {
      const fs::path err_file = dir_ / (std::string(name) + ".err");
      games.push_back(spawn([&, name] {
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(err, 2) < 0) return 90;
        go.receive();
        auto store = ProgressStore::open(data);
        const bool owner = store->file() == data / "progress.db";
        if (owner == store->held_elsewhere()) return 2;
        if (owner != store->unsaved_notice().empty()) return 4;
        for (int i = 0; i < kWrites; ++i) {
          const std::string key = std::string(name) + "/" + std::to_string(i);
          store->write_int(key, i);
          if (store->read_int(key) != i) return 3;
        }
        return owner ? kOwned : kHeldElsewhere;
      }));
    }
    go.send('g');
    go.send('g');
    std::vector<int> exits;
    for (pid_t g : games) exits.push_back(wait_for(g));
    int owners = 0;
    for (int e : exits) {
      EXPECT_TRUE(e == kOwned || e == kHeldElsewhere) << e;
      owners += e == kOwned;
    }
    EXPECT_GE(owners, 1) << "neither game kept its progress";

    std::string err;
    auto store = open_capturing(data, &err);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(aside_copies(data).empty());
    size_t expected = 0;
    const char* names[] = {"a", "b"};
    for (int g = 0; g < 2; ++g) {
      const std::string game_err = read_bytes(dir_ / (std::string(names[g]) + ".err"));
      EXPECT_EQ(game_err.find("damaged"), std::string::npos) << game_err;
      EXPECT_EQ(game_err.find("lost"), std::string::npos) << game_err;
      if (exits[g] == kHeldElsewhere) {
        EXPECT_NE(game_err.find("another game holds the data folder"), std::string::npos) << game_err;
      }
      const bool kept = exits[g] == kOwned;
      expected += kept ? kWrites : 0;
      for (int i = 0; i < kWrites; i += 7)
        EXPECT_EQ(store->read_int(std::string(names[g]) + "/" + std::to_string(i)), kept ? i : 0) << names[g] << i;
    }
    EXPECT_EQ(store->entries().size(), expected);
  }
}

// A second game opened while the first is playing: it shows the first game's progress, keeps its
// own in memory for the run, says why, and leaves the file to the first, which keeps every write.
// Once the owner has gone, closed or killed, the folder is free for the next game.
TEST_F(StoreFaultTest, SecondGameOnAHeldFolderShowsProgressKeepsNothingAndSaysSo) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "owner killed" : "owner closed");
    const fs::path data = dir_ / (killed ? "killed" : "closed");
    Pipe opened, finish;
    const pid_t owner = spawn([&] {
      auto store = ProgressStore::open(data);
      store->write_int("LevelsUnlocked", 4);
      opened.send(store->file() == data / "progress.db" ? 'y' : 'n');
      finish.receive();
      store->write_int("coinscollected", 900);
      opened.send('w');
      finish.receive();
      return 0;
    });
    ASSERT_EQ(opened.receive(), 'y');

    {
      std::string err;
      auto second = open_capturing(data, &err);
      EXPECT_TRUE(second->held_elsewhere());
      EXPECT_TRUE(second->file().empty());
      EXPECT_EQ(line_count(err), 1) << err;
      EXPECT_NE(err.find("another game holds the data folder"), std::string::npos) << err;
      EXPECT_NE(second->unsaved_notice().find("already open"), std::string::npos) << second->unsaved_notice();
      EXPECT_EQ(second->read_int("LevelsUnlocked"), 4) << "the second game does not show the progress";
      second->write_int("LevelsUnlocked", 9);
      second->write_int("coinscollected", 5);
      EXPECT_EQ(second->read_int("LevelsUnlocked"), 9) << "the run itself must still play";
      finish.send('w');
      ASSERT_EQ(opened.receive(), 'w');
      EXPECT_EQ(second->read_int("coinscollected"), 5);
    }

    if (killed) {
      kill(owner, SIGKILL);
      EXPECT_EQ(wait_for(owner), 128 + SIGKILL);
    } else {
      finish.send('x');
      EXPECT_EQ(wait_for(owner), 0);
    }
    std::string err;
    auto next = open_capturing(data, &err);
    EXPECT_EQ(err, "");
    EXPECT_FALSE(next->held_elsewhere());
    EXPECT_EQ(next->file(), data / "progress.db");
    EXPECT_EQ(next->unsaved_notice(), "");
    EXPECT_EQ(next->read_int("LevelsUnlocked"), 4) << "the second game wrote the file";
    EXPECT_EQ(next->read_int("coinscollected"), 900) << "the owner lost a write";
  }
}

// A write the file refuses halfway (a trigger that aborts one key's insert stands in for a kill or
// a fault in the middle of a commit, and needs no privileges): none of a write_many's values reach
// the file, all of them stay readable and pending, and they are saved whole once the file takes them.
TEST_F(StoreFaultTest, WriteManyReachesTheFileWholeOrNotAtAll) {
  auto store = ProgressStore::open(dir_);
  store->write_int("cash", 100);
  ASSERT_EQ(store->file(), db());
  auto with_other_connection = [&](const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(raw);
  };
  with_other_connection(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'level' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");

  testing::internal::CaptureStderr();
  // The refused key comes second in the call and in the order of keys, so that a write of one key
  // at a time, in either order, would put another key in the file alone.
  store->write_many({{"cash", false, 40, ""}, {"level", true, 0, "5"}, {"train", false, 1, ""}});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(line_count(err), 1) << err;
  EXPECT_EQ(store->read_int("cash"), 40);
  EXPECT_EQ(store->read_text("level"), "5");
  EXPECT_FALSE(store->save_pending());
  EXPECT_NE(store->unsaved_notice(), "") << "the player is not told that progress waits";

  auto file_values = [&] {
    std::map<std::string, std::string> out;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, "SELECT key, coalesce(ival, tval) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return out;
  };
  EXPECT_EQ(file_values(), (std::map<std::string, std::string>{{"cash", "100"}}))
      << "part of a write_many reached the file";

  with_other_connection("DROP TRIGGER refuse");
  EXPECT_TRUE(store->save_pending());
  EXPECT_EQ(store->unsaved_notice(), "");
  EXPECT_EQ(file_values(), (std::map<std::string, std::string>{{"cash", "40"}, {"level", "5"}, {"train", "1"}}));
}

}  // namespace
