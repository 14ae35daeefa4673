#include "engine/store/progress_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "store_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using engine::ProgressStore;
using engine::StoredValue;
using namespace store_test;

class ProgressStoreTest : public StoreTest {
 protected:
  // Many rows with long texts so the table and its key index span dozens of pages, giving the
  // damage cases real interior and leaf pages to hit.
  void write_big_store() {
    auto store = ProgressStore::open(dir_);
    for (int i = 0; i < 1500; ++i)
      store->write_text("route/" + std::to_string(i), std::string(240, static_cast<char>('a' + i % 26)));
    ASSERT_EQ(store->entries().size(), 1500u);
    store.reset();  // closing checkpoints, so every row now lives in progress.db itself
    ASSERT_FALSE(fs::exists(dir_ / "progress.db-wal"));
    ASSERT_GT(fs::file_size(db()), 40u * 4096u);
  }
};

TEST_F(ProgressStoreTest, AbsentKeysReadAsDefaults) {
  auto store = ProgressStore::open(dir_);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->file(), db());
  EXPECT_TRUE(fs::exists(db()));
  store->write_int("present", 3);
  for (const std::string key : {"", "missing", "Present", "present ", "it's"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->has_key(key));
    EXPECT_EQ(store->read_int(key), 0);
    EXPECT_EQ(store->read_text(key), "");
  }
  EXPECT_TRUE(store->has_key("present"));
}

struct Case {
  std::string key;
  bool is_text;
  int int_value;
  std::string text_value;
};

const std::vector<Case>& round_trip_cases() {
  static const std::vector<Case> cases = {
      {"score", false, 1234, ""},
      {"Score", false, -1, ""},  // keys are case-sensitive: a separate entry from "score"
      {"zero", false, 0, ""},
      {"negative", false, -98765, ""},
      {"min", false, INT_MIN, ""},
      {"max", false, INT_MAX, ""},
      {"empty", true, 0, ""},
      {"name", true, 0, "Driver"},
      {"unicode", true, 0, "Zürich \xe2\x86\x92 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x9a\x86"},
      {"quotes", true, 0, "it's \"quoted\"'); DROP TABLE prefs; --"},
      {"o'clock \"key\"", false, 7, ""},
      {"k'); DROP TABLE prefs; --", true, 0, "still here"},
      {"\xc3\xa9tape/\xe9\xa7\x85", true, 0, "\xe9\xa7\x85"},
      {"", true, 0, "the empty key is a key too"},
  };
  return cases;
}

void expect_holds(ProgressStore& store, const Case& c) {
  SCOPED_TRACE("key '" + c.key + "'");
  EXPECT_TRUE(store.has_key(c.key));
  if (c.is_text) {
    EXPECT_EQ(store.read_text(c.key), c.text_value);
    EXPECT_EQ(store.read_int(c.key), 0);  // a text key reads as no integer
  } else {
    EXPECT_EQ(store.read_int(c.key), c.int_value);
    EXPECT_EQ(store.read_text(c.key), "");  // an integer key reads as no text
  }
}

TEST_F(ProgressStoreTest, ValuesRoundTripAndSurviveReopen) {
  {
    auto store = ProgressStore::open(dir_);
    for (const Case& c : round_trip_cases()) {
      if (c.is_text)
        store->write_text(c.key, c.text_value);
      else
        store->write_int(c.key, c.int_value);
    }
    for (const Case& c : round_trip_cases()) expect_holds(*store, c);
  }

  std::string err;
  auto reopened = open_capturing(dir_, &err);
  EXPECT_EQ(err, "") << "a healthy file must open silently";
  for (const Case& c : round_trip_cases()) expect_holds(*reopened, c);

  std::vector<Case> sorted = round_trip_cases();
  std::sort(sorted.begin(), sorted.end(), [](const Case& a, const Case& b) { return a.key < b.key; });
  const std::vector<StoredValue> listed = reopened->entries();
  ASSERT_EQ(listed.size(), sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(listed[i].key, sorted[i].key);
    EXPECT_EQ(listed[i].is_text, sorted[i].is_text);
    if (sorted[i].is_text)
      EXPECT_EQ(listed[i].text_value, sorted[i].text_value);
    else
      EXPECT_EQ(listed[i].int_value, sorted[i].int_value);
  }
}

TEST_F(ProgressStoreTest, OverwriteReplacesValueAndType) {
  {
    auto store = ProgressStore::open(dir_);
    store->write_int("k", 5);
    store->write_int("K", 11);
    store->write_text("k", "five");
    EXPECT_EQ(store->read_int("k"), 0);
    EXPECT_EQ(store->read_text("k"), "five");
    store->write_text("k", "six");
    EXPECT_EQ(store->read_text("k"), "six");
    store->write_int("k", -7);
    EXPECT_EQ(store->read_text("k"), "");
    EXPECT_EQ(store->read_int("k"), -7);
    EXPECT_EQ(store->read_int("K"), 11);
  }
  auto store = ProgressStore::open(dir_);
  const std::vector<StoredValue> listed = store->entries();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].key, "K");
  EXPECT_EQ(listed[0].int_value, 11);
  EXPECT_EQ(listed[1].key, "k");
  EXPECT_FALSE(listed[1].is_text);
  EXPECT_EQ(listed[1].int_value, -7);
  EXPECT_EQ(listed[1].text_value, "");
}

TEST_F(ProgressStoreTest, EmptyFileIsAFreshStoreNotDamage) {
  write_bytes(db(), "");
  std::string err;
  auto store = open_capturing(dir_, &err);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(aside_copies(dir_).empty());
  store->write_int("x", 1);
  store.reset();
  EXPECT_EQ(ProgressStore::open(dir_)->read_int("x"), 1);
}

TEST_F(ProgressStoreTest, RandomBytesAreMovedAsideWithTheirJournalFiles) {
  const Bytes junk = random_bytes(20240611, 9000);
  const Bytes junk_wal = random_bytes(7, 5000);
  write_bytes(db(), junk);
  write_bytes(dir_ / "progress.db-wal", junk_wal);
  write_bytes(dir_ / "progress.db-shm", random_bytes(8, 32768));

  std::string err;
  auto store = open_capturing(dir_, &err);
  ASSERT_TRUE(store);

  const std::set<std::string> copies = aside_copies(dir_);
  ASSERT_EQ(copies.size(), 1u);
  const fs::path aside = dir_ / *copies.begin();
  EXPECT_EQ(names_in(aside), (std::set<std::string>{"progress.db", "progress.db-shm", "progress.db-wal"}));
  EXPECT_EQ(read_bytes(aside / "progress.db"), junk);
  EXPECT_EQ(read_bytes(aside / "progress.db-wal"), junk_wal);
  // The -shm is only an index SQLite rebuilds from the -wal as soon as it looks at the file, so
  // its bytes may change; it must still travel with the copy and not be left to the fresh store.

  EXPECT_EQ(line_count(err), 1) << err;
  EXPECT_EQ(err.rfind("stopline: ", 0), 0u) << err;
  EXPECT_NE(err.find(db().string()), std::string::npos) << err;
  EXPECT_NE(err.find(aside.string()), std::string::npos) << err;

  // The fresh store is empty, on disk at the usual place, and keeps what is written to it.
  EXPECT_EQ(store->file(), db());
  EXPECT_TRUE(store->entries().empty());
  store->write_text("after", "damage");
  store.reset();
  auto reopened = open_capturing(dir_, &err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(reopened->read_text("after"), "damage");
  EXPECT_EQ(aside_copies(dir_), copies);
}

TEST_F(ProgressStoreTest, SecondDamageInTheSameSecondGetsItsOwnName) {
  const Bytes first = random_bytes(1, 4096);
  write_bytes(db(), first);
  std::string err;
  open_capturing(dir_, &err);
  EXPECT_EQ(line_count(err), 1) << err;
  const std::set<std::string> after_first = aside_copies(dir_);
  ASSERT_EQ(after_first.size(), 1u);

  // Occupy the plain name of every second the next open could fall in, so it must pick a
  // numbered one whatever the clock does; the decoys must come through untouched.
  const long now = static_cast<long>(std::time(nullptr));
  std::set<std::string> decoys;
  for (long s = now - 1; s <= now + 120; ++s) {
    const std::string name = "progress.db.corrupt-" + std::to_string(s);
    if (after_first.count(name)) continue;
    write_bytes(dir_ / name, "decoy " + std::to_string(s));
    decoys.insert(name);
  }

  const Bytes second = random_bytes(2, 6000);
  write_bytes(db(), second);
  auto store = open_capturing(dir_, &err);
  EXPECT_EQ(line_count(err), 1) << err;

  std::set<std::string> fresh = aside_copies(dir_);
  for (const std::string& n : after_first) fresh.erase(n);
  for (const std::string& n : decoys) fresh.erase(n);
  ASSERT_EQ(fresh.size(), 1u);
  const std::string name = *fresh.begin();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(progress\.db\.corrupt-\d+-1)"))) << name;
  EXPECT_EQ(read_bytes(dir_ / name / "progress.db"), second);
  EXPECT_EQ(read_bytes(dir_ / *after_first.begin() / "progress.db"), first);
  for (const std::string& d : decoys) EXPECT_EQ(read_bytes(dir_ / d), "decoy " + d.substr(d.rfind('-') + 1)) << d;
  EXPECT_TRUE(store->entries().empty());
}

// Page number (1-based) of the root of the key index, a b-tree a plain scan of the table never
// visits: damage there is found only by the integrity check.
int key_index_root(const fs::path& db) {
  sqlite3* raw = nullptr;
  int root = 0;
  if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'prefs'", -1,
                           &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      root = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(raw);
  return root;
}

struct Damage {
  const char* name;
  // Edits the bytes of a healthy progress.db holding 1500 rows.
  std::function<void(Bytes&, int index_root)> mutate;
  // Rows a salvage must still get out of it.
  size_t min_saved = 0;
};

const std::vector<Damage>& damages() {
  static const std::vector<Damage> cases = {
      {"middle pages overwritten with noise",
       [](Bytes& b, int) {
         const size_t at = (b.size() / 2) / 4096 * 4096;
         const Bytes noise = random_bytes(99, 3 * 4096);
         b.replace(at, noise.size(), noise);
       },
       1400},  // all but the rows of the pages hit
      {"a middle page zeroed",
       [](Bytes& b, int) {
         const size_t at = (b.size() / 3) / 4096 * 4096;
         std::fill(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4096), '\0');
       },
       1400},
      {"cut to half its length", [](Bytes& b, int) { b.resize((b.size() / 2) / 4096 * 4096); },
       600},  // most rows of the half that is left
      {"header kept, everything else noise",
       [](Bytes& b, int) { b.replace(100, b.size() - 100, random_bytes(5, b.size() - 100)); }},
      {"key index root page zeroed, table intact",
       [](Bytes& b, int root) {
         const size_t at = static_cast<size_t>(root - 1) * 4096;
         std::fill(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4096), '\0');
       },
       1500},
      {"cells scribbled inside several pages",
       [](Bytes& b, int) {
         std::mt19937 rng(42);
         for (size_t page = 4; page * 4096 < b.size(); page += 7)
           for (int i = 0; i < 16; ++i) b[page * 4096 + 8 + static_cast<size_t>(i)] = static_cast<char>(rng());
       }},
  };
  return cases;
}

TEST_F(ProgressStoreTest, DamagedDatabaseIsDetectedKeptAsideAndWhatCanBeReadIsSaved) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    for (const std::string& n : names_in(dir_)) fs::remove_all(dir_ / n);
    write_big_store();
    const int index_root = key_index_root(db());
    ASSERT_GT(index_root, 1);
    // The look at the index left an empty -wal and a -shm behind; the damaged file comes alone.
    ASSERT_EQ(fs::file_size(dir_ / "progress.db-wal"), 0u);
    fs::remove(dir_ / "progress.db-wal");
    fs::remove(dir_ / "progress.db-shm");
    Bytes bytes = read_bytes(db());
    d.mutate(bytes, index_root);
    write_bytes(db(), bytes);

    std::string err;
    auto store = open_capturing(dir_, &err);
    ASSERT_TRUE(store);
    const std::set<std::string> copies = aside_copies(dir_);
    ASSERT_EQ(copies.size(), 1u) << "not detected as damage; stderr: " << err;
    // The check's own -wal and -shm were not there before it and hold nothing of the player's.
    EXPECT_EQ(names_in(dir_ / *copies.begin()), std::set<std::string>{"progress.db"});
    EXPECT_EQ(read_bytes(dir_ / *copies.begin() / "progress.db"), bytes);
    EXPECT_EQ(line_count(err), 1) << err;
    EXPECT_NE(err.find(*copies.begin()), std::string::npos) << err;
    EXPECT_EQ(store->file(), db());

    // What was saved from the damaged file is exactly what was in it, and the warning counts it.
    const std::vector<StoredValue> saved = store->entries();
    EXPECT_GE(saved.size(), d.min_saved);
    for (const StoredValue& v : saved) {
      ASSERT_EQ(v.key.rfind("route/", 0), 0u) << v.key;
      const int i = std::stoi(v.key.substr(6));
      EXPECT_TRUE(v.is_text);
      EXPECT_EQ(v.text_value, std::string(240, static_cast<char>('a' + i % 26))) << v.key;
    }
    const std::string count_words = "the " + std::to_string(saved.size());
    EXPECT_NE(err.find(count_words + " value"), std::string::npos) << err;
    store->write_int("fresh", 1);
    EXPECT_EQ(store->read_int("fresh"), 1);
    store.reset();
    auto reopened = open_capturing(dir_, &err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(reopened->entries().size(), saved.size() + 1);
  }
}

// A run killed while setting a file aside leaves the folder with part of the set in it; the next
// start must finish the move rather than judge the main file again without its -wal, and must
// still save what the damaged file holds.
TEST_F(ProgressStoreTest, SetAsideStoppedHalfwayIsFinishedByTheNextStart) {
  struct State {
    const char* name;
    std::vector<std::string> moved;  // suffixes already in the folder; "" is the main file
  };
  const std::vector<State> states = {
      {"folder made, nothing moved yet", {}},
      {"-wal moved", {"-wal"}},
      {"-wal and -shm moved", {"-wal", "-shm"}},
      {"everything moved, no fresh store yet", {"-wal", "-shm", ""}},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    for (const std::string& n : names_in(dir_)) fs::remove_all(dir_ / n);
    write_big_store();
    const int index_root = key_index_root(db());
    Bytes main = read_bytes(db());
    std::fill(main.begin() + (index_root - 1) * 4096, main.begin() + index_root * 4096, '\0');
    write_bytes(db(), main);
    const Bytes wal = random_bytes(3, 5000);  // a -wal SQLite cannot use: it reads as empty
    write_bytes(dir_ / "progress.db-wal", wal);
    write_bytes(dir_ / "progress.db-shm", random_bytes(4, 32768));
    const fs::path folder = dir_ / "progress.db.corrupt-1000000000";
    fs::create_directory(folder);
    for (const std::string& suffix : state.moved) fs::rename(db().string() + suffix, folder / ("progress.db" + suffix));

    std::string err;
    auto store = open_capturing(dir_, &err);
    EXPECT_EQ(aside_copies(dir_), std::set<std::string>{folder.filename().string()});
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"progress.db", "progress.db-shm", "progress.db-wal"}));
    EXPECT_TRUE(read_bytes(folder / "progress.db") == main);
    EXPECT_TRUE(read_bytes(folder / "progress.db-wal") == wal);
    EXPECT_EQ(store->file(), db());
    if (state.moved.size() == 3) {
      // A finished set-aside; the fresh store it left is simply made, as on a first start.
      EXPECT_EQ(err, "");
      EXPECT_TRUE(store->entries().empty());
    } else {
      EXPECT_EQ(line_count(err), 1) << err;
      EXPECT_NE(err.find(folder.string()), std::string::npos) << err;
      EXPECT_EQ(store->entries().size(), 1500u);
    }
  }
}

TEST_F(ProgressStoreTest, ForeignTableLayoutIsDamage) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(raw, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');", nullptr, nullptr, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_close(raw), SQLITE_OK);
  const Bytes original = read_bytes(db());

  std::string err;
  auto store = open_capturing(dir_, &err);
  const std::set<std::string> copies = aside_copies(dir_);
  ASSERT_EQ(copies.size(), 1u) << err;
  EXPECT_EQ(read_bytes(dir_ / *copies.begin() / "progress.db"), original);
  EXPECT_EQ(line_count(err), 1) << err;
  store->write_text("x", "y");
  EXPECT_EQ(store->read_text("x"), "y");
}

void expect_memory_fallback(const fs::path& dir) {
  std::string err;
  auto store = open_capturing(dir, &err);
  ASSERT_TRUE(store);
  EXPECT_EQ(line_count(err), 1) << err;
  EXPECT_NE(err.find("memory"), std::string::npos) << err;
  EXPECT_TRUE(store->file().empty());
  // The run goes on with working, if forgetful, progress.
  store->write_int("level", 4);
  store->write_text("name", "Driver");
  EXPECT_EQ(store->read_int("level"), 4);
  EXPECT_EQ(store->read_text("name"), "Driver");
  EXPECT_EQ(store->entries().size(), 2u);
  std::error_code ec;
  EXPECT_FALSE(fs::exists(dir / "progress.db", ec));
}

TEST_F(ProgressStoreTest, DataDirBelowAFileFallsBackToMemory) {
  write_bytes(dir_ / "plain-file", "not a directory");
  expect_memory_fallback(dir_ / "plain-file" / "data");
}

TEST_F(ProgressStoreTest, UnwritableDirectoryFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
  expect_memory_fallback(dir_);
}

TEST_F(ProgressStoreTest, FailedWriteWarnsOnceAndTheGameGoesOn) {
  auto store = ProgressStore::open(dir_);
  store->write_int("before", 1);

  // Another connection holding the write lock makes our writes fail after the busy wait, the
  // same path a full disk or a lost device takes.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  testing::internal::CaptureStderr();
  store->write_int("blocked", 2);
  store->write_text("blocked too", "x");
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_close(other), SQLITE_OK);

  EXPECT_EQ(line_count(err), 1) << err;
  EXPECT_NE(err.find("blocked"), std::string::npos) << err;
  EXPECT_EQ(store->read_int("before"), 1);

  store->write_int("after", 3);
  EXPECT_EQ(store->read_int("after"), 3);
  store.reset();
  EXPECT_EQ(ProgressStore::open(dir_)->read_int("after"), 3);
}

}  // namespace
