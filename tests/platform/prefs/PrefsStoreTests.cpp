/*
 * Runs the preference store against real files and checks three views that have to agree: what the
 * getters return, what a reopened store or a plain read returns, and which bytes and files lie in
 * the folder. Most cases sit in tables of lambdas: one step prepares a file, a snapshot may record
 * the folder, the store acts, and the outcome is compared with that snapshot. Raw SQLite
 * connections produce states the store would not write itself and hold locks against it. Closing
 * order matters throughout, because destroying a store commits its pending changes and folds its
 * journal into the main file.
 */
#include "platform/prefs/PrefsStore.h"

#include "FileSizeLimit.h"
#include "PrefsTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <variant>

namespace {

using engine::PrefsError;
using engine::PrefsStore;
using engine::PrefType;
using prefs_test::ReadBytes;
using prefs_test::Snapshot;
using prefs_test::TempFolder;
using prefs_test::WriteBytes;
using testing::HasSubstr;
namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// Defaults no case stores, so a read that falls back to the default is told apart from a value.
constexpr int kNoInt = -424242;
// Exactly representable in binary, so the bit comparison in SameFloat matches when the default
// comes back untouched.
constexpr float kNoFloat = -4.25f;
const std::string kNoString = "<default>";

// Plain == fails twice here: it calls 0.f and -0.f equal, though their bits are 0x00000000 and
// 0x80000000, and it calls a NaN unequal to itself. NaNs are therefore matched as a class,
// whatever their payload, and everything else by its bits.
bool SameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// get_if yields null for an alternative the variant does not hold, so exactly one of the three
// setters runs.
void Put(PrefsStore& store, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Runs one or more statements separated by semicolons on a connection of its own, stopping at the
// first that fails. The connection is closed before returning; as the last one on the file, it
// also clears away any -wal and -shm, which the callers that count files depend on. The ASSERT
// leaves only this helper, not the test that called it.
void Sql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Returns the first column of the first row, or -1 when opening, preparing or stepping fails or
// there is no row. Callers that turn the result into a file offset rely on the query finding its
// row.
int QueryInt(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  int value = -1;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int(stmt, 0);
  }
  // The statement has to go first, since sqlite3_close refuses a connection that still has one.
  // When preparing failed, stmt is null and finalizing it does nothing.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// A real store of many pages, closed so that everything is in the main file.
void MakeStore(const std::string& file) {
  // Values of 1000 bytes under 200 keys come to about 200 KB, enough for cuts and page overwrites
  // to hit real content. The letter cycles with the index, so key27 holds a run of 'b' (27 % 26 =
  // 1). There is no Commit: the store's destructor saves when the function ends.
  auto store = PrefsStore::OpenFile(file);
  for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(1000, 'a' + i % 26));
}

// Makes a store, then changes it with SQL of its own.
std::function<void(const std::string&)> StoreThen(std::string sql) {
  // The SQL is captured by value because the returned function is kept in a case table and runs
  // long after the parameter is gone.
  return [sql](const std::string& file) {
    MakeStore(file);
    Sql(file, sql.c_str());
  };
}

// Each case runs once on a fresh file, and the same expectations are then checked three times: on
// uncommitted changes, after Commit, and in a store reopened from disk. A getter of the wrong type
// must return its default rather than convert, so SetInt("k", 7) leaves GetFloat and GetString at
// their defaults.
TEST(PrefsStore, AKeyHoldsOneTypedValue) {
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> run;
    bool has;  // then what "k" reads as an int, a float and a string, given the kNo* defaults
    int asInt;
    float asFloat;
    std::string asString;
    // Keys besides "k" that must be gone at all three stages; cases that touch only "k" leave it
    // empty.
    std::vector<std::string> absent = {};
  };
  const Case cases[] = {
      {"int read as the other types", [](PrefsStore& s) { s.SetInt("k", 7); }, true, 7, kNoFloat, kNoString},
      {"float replaced by string",
       [](PrefsStore& s) {
         s.SetFloat("k", 1.5f);
         s.SetString("k", "x");
       },
       true, kNoInt, kNoFloat, "x"},
      {"string replaced by int",
       [](PrefsStore& s) {
         s.SetString("k", "x");
         s.SetInt("k", -3);
       },
       true, -3, kNoFloat, kNoString},
      {"int replaced by float",
       [](PrefsStore& s) {
         s.SetInt("k", 1);
         s.SetFloat("k", 2.5f);
       },
       true, kNoInt, 2.5f, kNoString},
      {"zero is a present value", [](PrefsStore& s) { s.SetInt("k", 0); }, true, 0, kNoFloat, kNoString},
      {"empty string is a present value", [](PrefsStore& s) { s.SetString("k", ""); }, true, kNoInt, kNoFloat, ""},
      {"deleted before any commit",
       [](PrefsStore& s) {
         s.SetInt("k", 1);
         s.DeleteKey("k");
       },
       false, kNoInt, kNoFloat, kNoString},
      {"committed, then deleted and rewritten",
       [](PrefsStore& s) {
         s.SetInt("k", 1);
         s.SetString("other", "o");
         // The commit in the middle puts both rows on disk, so the deletions that follow have to
         // remove saved rows and not merely cancel pending writes.
         s.Commit();
         s.DeleteKey("other");
         s.DeleteKey("k");
         s.SetString("k", "again");
       },
       true,
       kNoInt,
       kNoFloat,
       "again",
       {"other"}},
      {"DeleteAll over committed keys, then a write",
       [](PrefsStore& s) {
         s.SetInt("k", 1);
         s.SetInt("other", 2);
         s.Commit();
         // Left uncommitted on purpose: DeleteAll has to drop this pending key along with the two
         // committed ones, while the SetFloat after it must survive.
         s.SetString("third", "3");
         s.DeleteAll();
         s.SetFloat("k", 0.5f);
       },
       true,
       kNoInt,
       0.5f,
       kNoString,
       {"other", "third"}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string file = folder.File("prefs.db");
    const auto check = [&](const PrefsStore& s, const char* stage) {
      SCOPED_TRACE(stage);
      EXPECT_EQ(s.HasKey("k"), c.has);
      EXPECT_EQ(s.GetInt("k", kNoInt), c.asInt);
      EXPECT_TRUE(SameFloat(s.GetFloat("k", kNoFloat), c.asFloat));
      EXPECT_EQ(s.GetString("k", kNoString), c.asString);
      for (const std::string& key : c.absent) EXPECT_FALSE(s.HasKey(key)) << key;
    };

    auto store = PrefsStore::OpenFile(file);
    c.run(*store);
    check(*store, "before commit");
    store->Commit();
    EXPECT_FALSE(store->dirty());
    check(*store, "after commit");
    // The old store is closed before the file is opened again, so the last check reads what
    // reached the disk. The temporary store on the next line lives until that check returns.
    store.reset();
    check(*PrefsStore::OpenFile(file), "after reopening");
  }
}

// A write that changes nothing must not make the store dirty: the engine commits every dirty frame.
TEST(PrefsStore, OnlyRealChangesMakeTheStoreDirty) {
  // The float cases pull in opposite directions. Comparing with == would make a repeated NaN look
  // like a change on each write, and would miss the step from 0 to -0, which must be saved.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> before;
    std::function<void(PrefsStore&)> change;
    bool dirty;
  };
  const Case cases[] = {
      {"same int", [](PrefsStore& s) { s.SetInt("k", 3); }, [](PrefsStore& s) { s.SetInt("k", 3); }, false},
      {"same string", [](PrefsStore& s) { s.SetString("k", "a"); }, [](PrefsStore& s) { s.SetString("k", "a"); },
       false},
      {"same NaN", [&](PrefsStore& s) { s.SetFloat("k", nan); }, [&](PrefsStore& s) { s.SetFloat("k", nan); }, false},
      {"0 to -0", [](PrefsStore& s) { s.SetFloat("k", 0.f); }, [](PrefsStore& s) { s.SetFloat("k", -0.f); }, true},
      {"same number, other type", [](PrefsStore& s) { s.SetInt("k", 1); }, [](PrefsStore& s) { s.SetFloat("k", 1.f); },
       true},
      {"other int", [](PrefsStore& s) { s.SetInt("k", 1); }, [](PrefsStore& s) { s.SetInt("k", 2); }, true},
      {"delete an absent key", [](PrefsStore& s) { s.SetInt("other", 1); }, [](PrefsStore& s) { s.DeleteKey("k"); },
       false},
      {"delete a present key", [](PrefsStore& s) { s.SetInt("k", 1); }, [](PrefsStore& s) { s.DeleteKey("k"); }, true},
      {"DeleteAll of an empty store", [](PrefsStore&) {}, [](PrefsStore& s) { s.DeleteAll(); }, false},
      {"DeleteAll", [](PrefsStore& s) { s.SetInt("k", 1); }, [](PrefsStore& s) { s.DeleteAll(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = PrefsStore::OpenInMemory();
    c.before(*store);
    // Clears the dirty flag raised by the preparation, so that what dirty() says afterwards comes
    // from the change alone.
    store->Commit();
    ASSERT_FALSE(store->dirty());
    c.change(*store);
    EXPECT_EQ(store->dirty(), c.dirty);
  }
}

TEST(PrefsStore, ValuesSurviveReopeningExactly) {
  // Chosen to break lossy conversions: 0.1f and 1/3 change if printed with too few digits, and the
  // extremes, the denormal, infinity and NaN have no ordinary decimal form. Strings holding a NUL
  // are built with an explicit length, since "a\0b" taken as a C string would end after the 'a'.
  const std::vector<std::pair<std::string, Value>> values = {
      {"int.min", INT_MIN},
      {"int.max", INT_MAX},
      {"int.negative", -7},
      {"float.tenth", 0.1f},
      {"float.negative_zero", -0.f},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"float.third", 1.f / 3.f},
      {"string.empty", std::string()},
      {"string.unicode", std::string("Ünïcødé Привет 世界 🎮")},
      {"string.nul", std::string("a\0b", 3)},
      {"string.sql", std::string("it's \"quoted\"; DROP TABLE prefs; --")},
      {"string.long", std::string(200000, 'z')},
      {"ключ 🔑", 1},
      {std::string("k\0ey", 4), std::string("nul in the key")},
  };

  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  {
    auto store = PrefsStore::OpenFile(file);
    for (const auto& [key, value] : values) Put(*store, key, value);
    // No Commit: closing the store must commit.
  }
  auto store = PrefsStore::OpenFile(file);
  // Entries() is expected in key order, by bytes. std::string compares bytes as unsigned, so the
  // float and int keys come first, then "k\0ey", then the string keys, and last the Cyrillic key,
  // whose first UTF-8 byte is 0xD0. The test sorts a copy to line the two lists up by index.
  auto sorted = values;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::vector<PrefsStore::Entry> entries = store->Entries();
  // An ASSERT, because the loop below indexes entries by positions of sorted and would run past
  // the end of a shorter list.
  ASSERT_EQ(entries.size(), sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto& [key, value] = sorted[i];
    const PrefsStore::Entry& entry = entries[i];
    SCOPED_TRACE(key);
    EXPECT_EQ(entry.key, key);
    EXPECT_TRUE(store->HasKey(key));
    // Every value is checked by two routes, the listing and the typed getter, so a mismatch
    // between them shows up as well as a lost value.
    if (const int* v = std::get_if<int>(&value)) {
      EXPECT_EQ(entry.type, PrefType::Int);
      EXPECT_EQ(entry.intValue, *v);
      EXPECT_EQ(store->GetInt(key, kNoInt), *v);
    } else if (const float* f = std::get_if<float>(&value)) {
      EXPECT_EQ(entry.type, PrefType::Float);
      EXPECT_TRUE(SameFloat(entry.floatValue, *f)) << entry.floatValue;
      EXPECT_TRUE(SameFloat(store->GetFloat(key, kNoFloat), *f));
    } else {
      EXPECT_EQ(entry.type, PrefType::String);
      EXPECT_EQ(entry.stringValue, std::get<std::string>(value));
      EXPECT_EQ(store->GetString(key, kNoString), std::get<std::string>(value));
    }
  }
}

TEST(PrefsStore, CreatesANewStoreOnlyInAnExistingFolder) {
  TempFolder folder;
  const std::string nowhere = (folder.path() / "missing" / "prefs.db").string();
  try {
    PrefsStore::OpenFile(nowhere);
    ADD_FAILURE() << "opened a store in a missing folder";
  } catch (const PrefsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(nowhere));
  }
  // The failed open must not have created the missing folder or left any file behind.
  EXPECT_TRUE(Snapshot(folder.path()).empty());

  // A missing file and an empty one both become a store, with nothing else left in the folder;
  // the folder's name has the characters a file URI would misread.
  for (const bool emptyFileFirst : {false, true}) {
    SCOPED_TRACE(emptyFileFirst ? "empty file" : "missing file");
    TempFolder home;
    const fs::path saveFolder = home.path() / "my save #1 ?%20 ü";
    fs::create_directory(saveFolder);
    const std::string file = (saveFolder / "prefs.db").string();
    if (emptyFileFirst) WriteBytes(file, "");
    // The temporary store dies at the end of this statement, and that saves the value; the next
    // line opens the file anew and reads it from disk.
    PrefsStore::OpenFile(file)->SetInt("n", 5);
    EXPECT_EQ(PrefsStore::OpenFile(file)->GetInt("n"), 5);
    const auto files = Snapshot(saveFolder);
    // A single remaining file means the -wal and -shm were removed when the stores closed.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, "prefs.db");
  }
}

// For each case the file is made, the folder recorded, the open attempted, and the folder compared
// again. The reason is matched as part of the message, so a file refused on the wrong ground fails
// the test too.
TEST(PrefsStore, RefusesAFileThatIsNotAStoreAndLeavesItUntouched) {
  struct Case {
    const char* name;
    std::function<void(const std::string& file)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"random bytes",
       [](const std::string& file) {
         // A fixed seed makes the bytes the same on every run.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(random());
         WriteBytes(file, bytes);
       },
       "file is not a database"},
      {"text file", [](const std::string& file) { WriteBytes(file, "volume=3\nname=Ann\n"); },
       "file is not a database"},
      {"store truncated inside a page",
       [](const std::string& file) {
         MakeStore(file);
         // The extra 100 bytes keep the cut off a page boundary. With 4096-byte pages, a file of
         // 50 pages is 204800 bytes; half is 102400, exactly the end of page 25, and adding 100
         // lands inside page 26.
         WriteBytes(file, ReadBytes(file).substr(0, fs::file_size(file) / 2 + 100));
       },
       "malformed"},
      {"store truncated to its first two pages",
       [](const std::string& file) {
         MakeStore(file);
         // At 4096 bytes a page this cut falls on a page boundary, and page one with the header
         // and schema stays whole, so only the pages that are gone give the damage away.
         WriteBytes(file, ReadBytes(file).substr(0, 8192));
       },
       "malformed"},
      {"SQLite database of another program",
       [](const std::string& file) { Sql(file, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann');"); },
       "another program"},
      {"WAL-mode database of another program",
       [](const std::string& file) {
         // The table bears the store's own table and column names, so those cannot decide the
         // matter. WAL mode matters because an ordinary open and read of such a database can
         // create a -wal and -shm beside it, which the snapshot comparison would catch.
         Sql(file, "PRAGMA journal_mode = WAL; CREATE TABLE prefs(key, kind, value); PRAGMA application_id = 7;");
       },
       "another program"},
      {"store with a damaged key index",  // reading the rows alone would not notice
       [](const std::string& file) {
         MakeStore(file);
         // SQLite gives this name to the index it builds for the primary key of prefs; rootpage is
         // the number of the page where that index starts.
         const int page = QueryInt(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'");
         const int pageSize = QueryInt(file, "PRAGMA page_size");
         std::string bytes = ReadBytes(file);
         // Pages are numbered from 1, so page p starts at (p - 1) * pageSize: page 3 of 4096 bytes
         // starts at offset 8192. Exactly one page is overwritten and the file keeps its length.
         bytes.replace(static_cast<std::size_t>(page - 1) * pageSize, pageSize, pageSize, '\x5A');
         WriteBytes(file, bytes);
       },
       "damaged"},
      {"store whose key index disagrees with its table",  // a quick check passes it, a commit fails on it
       [](const std::string& file) {
         {
           auto store = PrefsStore::OpenFile(file);
           store->SetInt("coins", 340);
           store->SetInt("level", 3);
         }
         const int page = QueryInt(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'");
         const int pageSize = QueryInt(file, "PRAGMA page_size");
         std::string bytes = ReadBytes(file);
         // The key's text is stored both in the table and in the index. Starting the search at the
         // index page finds the index's copy; the ASSERT that follows rejects a hit beyond that
         // page, and also no hit at all.
         const std::size_t at = bytes.find("coins", static_cast<std::size_t>(page - 1) * pageSize);
         ASSERT_LT(at, static_cast<std::size_t>(page) * pageSize);
         // Turns "coins" into "coinx", which still sorts before "level". The index stays well
         // formed and in order, so only comparing it with the table's rows reveals the damage.
         bytes[at + 4] = 'x';
         WriteBytes(file, bytes);
       },
       "damaged"},
      {"store of a newer format", StoreThen("PRAGMA user_version = 3;"), "newer"},
      {"store of the current format without the program's table", StoreThen("DROP TABLE host_values;"),
       "it has no table 'host_values'"},
      {"an older store that already holds a table of that name", StoreThen("PRAGMA user_version = 1;"),
       "its table 'host_values' is not the store's own"},
      {"host_values without its primary key",
       StoreThen("DROP TABLE host_values; CREATE TABLE host_values(key TEXT NOT NULL, value REAL NOT NULL);"),
       "its table 'host_values' is not the store's own"},
      {"host_values holding text", StoreThen("INSERT INTO host_values VALUES('calendar', 'soon');"),
       "host_values key 'calendar' holds a value that is not a real number"},
      // The schema must be the store's own, exactly: each of these made reading or writing misbehave.
      {"prefs a recursive view",
       StoreThen("DROP TABLE prefs; CREATE VIEW prefs(key, kind, value) AS WITH RECURSIVE r(n) AS "
                 "(SELECT 1 UNION ALL SELECT n + 1 FROM r LIMIT 3) SELECT 'k' || n, 'int', n FROM r;"),
       "it holds view 'prefs', which is not the store's own"},
      {"prefs without its primary key",
       StoreThen("DROP TABLE prefs; CREATE TABLE prefs(key TEXT NOT NULL, kind TEXT NOT NULL, value);"),
       "its table 'prefs' is not the store's own"},
      {"prefs with a CHECK of its own",
       StoreThen("DROP TABLE prefs; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
                 "CHECK(kind IN ('int', 'float', 'string')), value CHECK(length(key) > 100));"),
       "its table 'prefs' is not the store's own"},
      {"a trigger that deletes other keys",
       StoreThen("CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> NEW.key; END;"),
       "it holds trigger 'wipe', which is not the store's own"},
      {"a table of another program beside prefs", StoreThen("CREATE TABLE notes(text);"),
       "it holds table 'notes', which is not the store's own"},
      {"store holding text under an int key", StoreThen("INSERT INTO prefs VALUES('level', 'int', 'seven');"),
       "key 'level' holds a bad int value"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string file = folder.File("prefs.db");
    c.make(file);
    const auto before = Snapshot(folder.path());
    // A leftover -wal or -shm from the preparation would blur the later comparison, so the case
    // has to start from one closed file.
    ASSERT_EQ(before.size(), 1u) << "the case left more than its file";

    try {
      PrefsStore::OpenFile(file);
      ADD_FAILURE() << "opened a file that is not a store";
    } catch (const PrefsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("preference store " + file + " is not a valid store: "));
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole contents of the files.
    EXPECT_TRUE(Snapshot(folder.path()) == before) << "the file changed or files appeared beside it";
  }
}

TEST(PrefsStore, AStoreOfTheFormerFormatIsUpgradedOnOpeningAndTheProgramsValuesStayApartFromTheGames) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  {
    auto store = PrefsStore::OpenFile(file);
    store->SetInt("level", 7);
  }
  Sql(file, "DROP TABLE host_values; PRAGMA user_version = 1;");  // as the former format made it
  const auto before = Snapshot(folder.path());
  // A plain read has to accept the older format as it stands, without the missing table and
  // without adding it.
  ASSERT_EQ(PrefsStore::ReadFile(file).size(), 1u);
  EXPECT_TRUE(Snapshot(folder.path()) == before) << "reading upgrades nothing";

  {
    auto store = PrefsStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_FALSE(store->HostValue("calendar"));
    EXPECT_FALSE(store->dirty()) << "the upgrade is its own transaction";
    // Asked through a second connection while the store is still open and nothing has been
    // committed by the test, so a 2 here means the upgrade already reached the file.
    EXPECT_EQ(QueryInt(file, "PRAGMA user_version"), 2);
    // Needs a double to survive: floats of this size are 128 apart, so one would lose the quarter
    // and shift the whole part too.
    store->SetHostValue("calendar", 1767610800.25);
    EXPECT_TRUE(store->dirty());
    EXPECT_FALSE(store->pairsDirty()) << "the program's values are no change of the game's";
    store->Commit();
    // Not committed here; the end of the block closes the store, and that saves the deletion.
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
  }
  auto store = PrefsStore::OpenFile(file);
  EXPECT_TRUE(store->Entries().empty()) << "the game's pairs were cleared";
  ASSERT_TRUE(store->HostValue("calendar"));
  EXPECT_EQ(*store->HostValue("calendar"), 1767610800.25) << "kept exactly, and not cleared with the game's pairs";
}

// Lowers the largest file size this process may write, as a full disk would; restores it after.
using testsupport::FileSizeLimit;

TEST(PrefsStore, AFailedCommitKeepsTheValuesAndALaterCommitWritesThem) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  auto store = PrefsStore::OpenFile(file);
  store->SetInt("kept", 1);
  // Puts a small committed state in the file before the limit applies, so the failing commit is an
  // update of an existing store.
  store->Commit();

  // 4 << 20 is 4194304 bytes, four times the limit of 1 << 20 set below, so the commit cannot fit
  // however the store lays it out.
  const std::string big(4 << 20, 'b');
  store->SetString("big", big);
  store->SetInt("kept", 2);
  {
    FileSizeLimit limit(1 << 20);
    ASSERT_TRUE(limit.applied());
    try {
      store->Commit();
      ADD_FAILURE() << "a commit beyond the file size limit succeeded";
    } catch (const PrefsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("preference store " + file + " could not be saved"));
    }
  }
  EXPECT_TRUE(store->dirty());
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetInt("kept"), 2);

  // The limit ended with the block above, so the same pending changes can now be written without
  // being set again.
  store->Commit();
  // Needed before the next line: a bare assignment would open the new store first and close the
  // old one only afterwards.
  store.reset();
  store = PrefsStore::OpenFile(file);
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetInt("kept"), 2);
}

using prefs_test::LeaveACrashedRun;

// A fresh folder with a save that `make` leaves in it, and what the folder held then.
struct MadeSave {
  template <class Make>
  explicit MadeSave(const Make& make) {
    // Runs after all members are initialised, so the folder exists and the path is known. The
    // snapshot comes last and therefore records what make left, including any -wal and -shm.
    make(folder, file);
    before = Snapshot(folder.path());
  }
  // Declared before file, whose initialiser calls into it; members are initialised in the order of
  // declaration.
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  std::map<std::string, std::string> before;
};

// Flattens entries to text for easy comparison. An int 7 and a string "7" look the same here, and
// a float becomes "?", so it suits only data whose types are not in question.
std::map<std::string, std::string> Listed(const std::vector<PrefsStore::Entry>& entries) {
  std::map<std::string, std::string> out;
  for (const auto& e : entries)
    out[e.key] = e.type == PrefType::Int      ? std::to_string(e.intValue)
                 : e.type == PrefType::String ? e.stringValue
                                              : "?";
  return out;
}

TEST(PrefsStore, ReadingChangesNoByteOnDiskAndCreatesNoFile) {
  const std::map<std::string, std::string> saved = {{"level", "7"}, {"name", "Ann"}};
  // Saves level 7 cleanly, then lets a second run commit level 8 and die. Cutting the -wal to 32
  // bytes removes the frames holding the 8, so the right answer is again 7; a reader that trusted
  // the leftover -shm would look for frames that are gone.
  const auto headerOnlyWal = [](const TempFolder&, const std::string& file) {
    {
      auto store = PrefsStore::OpenFile(file);
      store->SetInt("level", 7);
      store->SetString("name", "Ann");
    }
    LeaveACrashedRun(file, 8);
    fs::resize_file(file + "-wal", 32);  // the header alone
  };
  struct Case {
    const char* name;
    std::function<void(const TempFolder&, const std::string& file)> make;
    std::map<std::string, std::string> read;
    bool obeyPermissions = false;  // the folder and the file are read-only to the reader
  };
  const Case cases[] = {
      {"no file", [](const TempFolder&, const std::string&) {}, {}},
      {"an empty file", [](const TempFolder&, const std::string& file) { WriteBytes(file, ""); }, {}},
      {"a closed store",
       [](const TempFolder&, const std::string& file) {
         auto store = PrefsStore::OpenFile(file);
         store->SetInt("level", 7);
         store->SetString("name", "Ann");
       },
       saved},
      {"a crashed run's -wal and -shm", [](const TempFolder&, const std::string& file) { LeaveACrashedRun(file); },
       saved},
      // A reader that may not write the -shm took ten seconds over this one and then failed.
      {"a run killed after it began its -wal and before the first frame", headerOnlyWal, saved},
      {"a closed store, read-only",
       [](const TempFolder& folder, const std::string& file) {
         {
           auto store = PrefsStore::OpenFile(file);
           store->SetInt("level", 7);
           store->SetString("name", "Ann");
         }
         fs::permissions(file, fs::perms::owner_read);
         // Without write permission on the folder no -wal or -shm can be created in it; the exec
         // permission stays because opening any file inside needs it.
         fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       saved, true},
      {"a crashed run, read-only",
       [](const TempFolder& folder, const std::string& file) {
         LeaveACrashedRun(file);
         for (const char* suffix : {"", "-wal", "-shm"}) fs::permissions(file + suffix, fs::perms::owner_read);
         fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       saved, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MadeSave save(c.make);
    const std::string& file = save.file;
    {
      // Optional, so that the capabilities are given up only for the read-only cases. They come
      // back at the end of this block, before the permissions are restored.
      std::optional<prefs_test::ObeyFilePermissions> obey;
      if (c.obeyPermissions) obey.emplace();
      EXPECT_EQ(Listed(PrefsStore::ReadFile(file)), c.read);
      EXPECT_EQ(Listed(PrefsStore::ReadFile(file)), c.read) << "a second read sees the same";
    }
    // Write permission on the folder is given back so that its files can be removed afterwards.
    fs::permissions(save.folder.path(), fs::perms::owner_all);
    EXPECT_TRUE(Snapshot(save.folder.path()) == save.before) << "a file changed or appeared";
  }

  // The game's own open of such a save goes on from the main file.
  {
    const MadeSave save(headerOnlyWal);
    EXPECT_EQ(Listed(PrefsStore::OpenFile(save.file)->Entries()), saved);
  }

  // A -wal whose -shm is gone can't be read without making one: a fault, and nothing changes.
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  LeaveACrashedRun(file);
  fs::remove(file + "-shm");
  const auto before = Snapshot(folder.path());
  EXPECT_THROW(PrefsStore::ReadFile(file), PrefsError);
  EXPECT_TRUE(Snapshot(folder.path()) == before);
  // The game takes the -wal in.
  EXPECT_EQ(PrefsStore::OpenFile(file)->GetInt("level"), 7);
}

TEST(PrefsStore, AJournalWithoutItsFileIsNeverTakenIntoANewStore) {
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "empty file" : "no file");
    // Leaves a -wal with committed data beside a main file that is gone or empty. Starting a new
    // store there would risk mixing those old frames into it, so both opening and reading must
    // refuse.
    const MadeSave save([&](const TempFolder&, const std::string& file) {
      LeaveACrashedRun(file);
      fs::remove(file + "-shm");
      if (emptyFile) {
        WriteBytes(file, "");
      } else {
        fs::remove(file);
      }
    });
    const std::string reason = "preference store " + save.file +
                               " is not a valid store: the file is missing or empty but " + save.file +
                               "-wal lies beside it";
    // Writing goes first, so the read that follows also shows that the refused open left the state
    // as it was; both must give the same message word for word.
    for (const bool writing : {true, false}) {
      try {
        if (writing) {
          PrefsStore::OpenFile(save.file);
        } else {
          PrefsStore::ReadFile(save.file);
        }
        ADD_FAILURE() << "took in a journal without its file";
      } catch (const PrefsError& e) {
        EXPECT_EQ(std::string(e.what()), reason);
      }
    }
    EXPECT_TRUE(Snapshot(save.folder.path()) == save.before);
  }
}

TEST(PrefsStore, AStoreThatCantBeWrittenIsRefusedAtOpenButCanBeRead) {
  const fs::perms r = fs::perms::owner_read;
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec;
  struct Case {
    const char* name;
    std::function<void(const TempFolder&, const std::string& file)> make;
    const char* reason;
  };
  // Leaves a cleanly closed store, whose destructor has saved both values before any permission is
  // taken away.
  const auto closedStore = [](const std::string& file) {
    auto store = PrefsStore::OpenFile(file);
    store->SetInt("level", 7);
    store->SetString("name", "Ann");
  };
  const Case cases[] = {
      {"read-only file",
       [&](const TempFolder&, const std::string& file) {
         closedStore(file);
         fs::permissions(file, r);
       },
       "the file is read-only"},
      {"read-only folder",
       [&](const TempFolder& folder, const std::string& file) {
         closedStore(file);
         fs::permissions(folder.path(), rx);
       },
       "its -wal and -shm beside it"},
      {"a crashed run's read-only -wal",
       [&](const TempFolder&, const std::string& file) {
         LeaveACrashedRun(file);
         fs::permissions(file + "-wal", r);
       },
       "its -wal and -shm beside it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MadeSave save(c.make);
    const std::string& file = save.file;
    {
      // Taken after the case is prepared and held over both the open and the read, so the two face
      // the same permissions: the first must be refused, the second must succeed.
      prefs_test::ObeyFilePermissions obey;
      try {
        PrefsStore::OpenFile(file);
        ADD_FAILURE() << "opened a store it cannot write";
      } catch (const PrefsError& e) {
        EXPECT_THAT(e.what(), HasSubstr("preference store " + file + " cannot be written: "));
        EXPECT_THAT(e.what(), HasSubstr(c.reason));
      }
      EXPECT_EQ(Listed(PrefsStore::ReadFile(file)),
                (std::map<std::string, std::string>{{"level", "7"}, {"name", "Ann"}}));
    }
    fs::permissions(save.folder.path(), fs::perms::owner_all);
    // The -shm is only an index of the -wal that any connection may rebuild; the data stays.
    const auto data = [](std::map<std::string, std::string> files) {
      files.erase("prefs.db-shm");
      return files;
    };
    EXPECT_TRUE(data(Snapshot(save.folder.path())) == data(save.before));
  }
}

using prefs_test::LockHolder;

// Holds the whole file, as a connection in exclusive locking mode does: every other connection is
// answered "database is locked", even to read, until it lets go.
class ExclusiveHolder {
 public:
  explicit ExclusiveHolder(const std::string& file) {
    sqlite3_open(file.c_str(), &db_);
    // All three statements have to succeed for locked() to be true. The SELECT makes the
    // connection really read the file while it holds the transaction.
    locked_ = sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ExclusiveHolder() { Release(); }
  // May be called early and again by the destructor: the pointer is cleared, and closing a null
  // connection does nothing.
  void Release() {
    sqlite3_close(db_);  // closing an open transaction rolls it back
    db_ = nullptr;
  }
  bool locked() const { return locked_; }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
};

TEST(PrefsStore, OpeningWaitsOutALockHeldForAMomentButNeverTakesADamagedFileForOne) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  PrefsStore::OpenFile(file)->SetInt("level", 3);
  engine::PrefsOptions patient;
  patient.lockWait = std::chrono::seconds(20);
  {
    ExclusiveHolder other(file);
    ASSERT_TRUE(other.locked());
    // With no time to wait the lock is the reason given: the file is sound.
    engine::PrefsOptions hasty;
    // With no waiting time the open fails at once, and the message must blame the lock and not the
    // contents of the file.
    hasty.lockWait = std::chrono::milliseconds(0);
    try {
      PrefsStore::OpenFile(file, hasty);
      ADD_FAILURE() << "opened a store another connection holds whole";
    } catch (const PrefsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("preference store " + file + " cannot be"));
      EXPECT_THAT(e.what(), HasSubstr("database is locked"));
      EXPECT_THAT(e.what(), testing::Not(HasSubstr("not a valid store")));
    }
    // Let go while the open waits: it goes through, with what the file holds.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      other.Release();
    });
    std::unique_ptr<PrefsStore> store;
    // An exception must not leave this scope while the thread is unjoined, since destroying a
    // joinable std::thread ends the process. For the same reason the ASSERT on the store comes
    // only after the join, which also has to happen before other is destroyed.
    EXPECT_NO_THROW(store = PrefsStore::OpenFile(file, patient));
    release.join();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("level"), 3);
  }
  // Damage is no lock: refused at once (a regression to retrying it would wait out the 20 s).
  WriteBytes(file, ReadBytes(file).substr(0, 4096) + std::string(4096, '\x5A'));
  const auto start = std::chrono::steady_clock::now();
  try {
    PrefsStore::OpenFile(file, patient);
    ADD_FAILURE() << "opened a damaged store";
  } catch (const PrefsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("is not a valid store"));
  }
  // Ten seconds lies well between an immediate refusal and the 20 s that waiting for a lock would
  // take, so a slow machine does not fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(PrefsStore, ALockHeldElsewhereNeverHoldsUpAFrameCommitAndAFailedCommitIsNotRetriedOnClose) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  // A regression to the long wait in the frame's commit would show as seconds gone by.
  engine::PrefsOptions options;
  options.lockWait = std::chrono::seconds(20);
  // TryCommit is held to this short wait, while opening and Commit use lockWait. Two tries should
  // take a few milliseconds, against 40 s if they used the long wait; the 5 s bound below
  // separates the two.
  options.frameLockWait = std::chrono::milliseconds(1);
  auto store = PrefsStore::OpenFile(file, options);
  store->SetInt("level", 1);
  {
    // Takes only the write lock, so the store can still read but cannot commit.
    LockHolder other(file);
    ASSERT_TRUE(other.locked());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->TryCommit());
    // A second try under the same lock must again return false rather than throw, and must keep
    // the change pending.
    EXPECT_FALSE(store->TryCommit());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->GetInt("level"), 1) << "the value stays in memory";
  }
  EXPECT_TRUE(store->TryCommit()) << "the next try after the lock is free saves";
  EXPECT_FALSE(store->dirty());
  EXPECT_EQ(Listed(PrefsStore::ReadFile(file)), (std::map<std::string, std::string>{{"level", "1"}}));

  // Commit waits out lockWait once, fails with one message, and closing does not try again.
  options.lockWait = std::chrono::milliseconds(20);
  // The new store is opened before the assignment destroys the old one; the old one is clean by
  // now, so it has nothing left to save.
  store = PrefsStore::OpenFile(file, options);
  store->SetInt("level", 2);
  {
    LockHolder other(file);
    ASSERT_TRUE(other.locked());
    try {
      store->Commit();
      ADD_FAILURE() << "committed under a lock held elsewhere";
    } catch (const PrefsError& e) {
      EXPECT_EQ(std::string(e.what()),
                "preference store " + file + " could not be saved: another program holds its lock");
    }
    // The lock is still held while the store closes, so another attempt at saving would fail and
    // could report itself on stderr. Empty output shows that closing stayed quiet.
    testing::internal::CaptureStderr();
    store.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the failed commit was reported a second time";
  }
  // The 2 was given up with the closed store, and the file keeps the last value that was
  // committed.
  EXPECT_EQ(Listed(PrefsStore::ReadFile(file)), (std::map<std::string, std::string>{{"level", "1"}}));

  // A change after a failed commit is new work: closing commits it.
  store = PrefsStore::OpenFile(file, options);
  store->SetInt("level", 3);
  {
    LockHolder other(file);
    EXPECT_THROW(store->Commit(), PrefsError);
  }
  // Setting a new value after the failure is what makes closing save again. The lock is free by
  // now, so the file must end up with 4, not the 1 from before or the 3 that failed.
  store->SetInt("level", 4);
  store.reset();
  EXPECT_EQ(Listed(PrefsStore::ReadFile(file)), (std::map<std::string, std::string>{{"level", "4"}}));
}

}  // namespace
