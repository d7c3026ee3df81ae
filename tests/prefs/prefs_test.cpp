/*
 * Tests eng::Prefs against real SQLite files, with a new temporary folder for each test. The tests
 * look at a store from several sides: through the same object, through a second Prefs after
 * reopening, through a raw SQLite connection, and through a helper process that can be killed or
 * run without rights to the file. Failures are provoked with damaged files, locks, permissions, a
 * file size limit and a file layer with a byte quota. Captured log lines are part of what is
 * checked, so tests clear them before the step whose messages matter.
 */
#include "engine/prefs/Prefs.h"
#include "tests/prefs/QuotaVfs.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using eng::Log;
using eng::Prefs;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// ---- other processes ------------------------------------------------------------------------

struct Child {
    // Stays -1 when no process was started. Check it before waiting, since waitpid(-1) would wait
    // for whichever child ends first.
    pid_t pid = -1;
    // Whoever spawned the child closes this.
    int out = -1;  // read end of the child's stdout
};

// Starts the helper with its stdout on a pipe and returns without waiting for it. The caller reads
// the pipe, closes it and collects the process with waitExit.
Child spawnHelper(const std::vector<std::string>& args) {
    // Everything the child needs is built before fork: the store runs a helper thread, and
    // after fork only exec-safe calls are allowed.
    std::string exe = PREFS_HELPER_PATH;
    // execv wants pointers to writable characters, and these must stay valid until the call, so
    // the arguments are copied into strings that outlive the fork.
    std::vector<std::string> copy = args;
    std::vector<char*> argv{exe.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        execv(exe.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers
        // inherited from the test process, which would otherwise run or be flushed a second time.
        _exit(127);
    }
    ::close(fds[1]);
    // The parent's copy of the write end had to be closed first: while it is open, readAll would
    // never see the end of the stream.
    return {pid, fds[0]};
}

// Reads until the last holder of the write end has closed it, which for a helper means until it
// has ended. An interrupted read is repeated; another error ends the loop with what was read so
// far.
std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) out.append(buf, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    return out;
}

// Folds both ways of ending into one number, as shells do: an exit code stays as it is, a signal
// gives 128 plus its number, so a child killed by SIGKILL (9) gives 137.
int waitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the helper to completion: its exit code and what it printed.
std::pair<int, std::string> runHelper(const std::vector<std::string>& args) {
    Child c = spawnHelper(args);
    if (c.pid < 0) return {-1, ""};
    // Drained before waiting: a helper that filled the pipe would block in its write, and waiting
    // for it first would never end.
    std::string out = readAll(c.out);
    ::close(c.out);
    return {waitExit(c.pid), out};
}

// Builds what the helper's dump mode prints, so that {"a", "1"} becomes "a=1" and a newline and
// the two can be compared as strings.
std::string dumpOf(const Pairs& pairs) {
    std::string out;
    for (const auto& [k, v] : pairs) out += k + "=" + v + "\n";
    return out;
}

// ---- files ------------------------------------------------------------------------------------

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fixed seed gives the same bytes on every run, so a damage case that fails can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Raw access to the file, as a tool outside the game would see it.
struct RawDb {
    sqlite3* db = nullptr;
    // Goes through SQLite's default file layer, so while a QuotaVfs lives, these handles count
    // against its quota too. No busy timeout is set.
    explicit RawDb(const fs::path& p) { sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr); }
    ~RawDb() { sqlite3_close_v2(db); }
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // A statement that does not compile comes back as a single row with SQLite's message, so
        // the comparison in the test fails and shows the reason.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return {"<" + std::string(sqlite3_errmsg(db)) + ">"};
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }
    // The placeholder for an empty result matches no value the tests expect, so a missing row
    // cannot pass for a right one.
    std::string one(const std::string& sql) {
        auto rows = column(sql);
        return rows.empty() ? "<none>" : rows.front();
    }
};

// Gives each test its own folder and a store path in it. The file does not exist yet, and the test
// opens it itself.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "sylvark-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so tmpl holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.db";
        // The captured lines outlast a single test; without this, a message from an earlier one
        // could satisfy a check here.
        Log::clearCaptured();
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Finds files by the marker in their names. Logs and shared-memory files moved along with a
    // database are listed too, so callers wanting only databases filter them out.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    fs::path dir;
    fs::path file;
};

// ---- values ---------------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    // Runs on a store that was just emptied with deleteAll.
    std::function<void(Prefs&)> write;
    bool present;
    // The fallback also stands for a value of the other kind: a key holding text is present, yet
    // getInt gives -77.
    int asInt;         // getInt(key, -77)
    std::string asText;  // getString(key, "<fallback>")
};

TEST_F(PrefsTest, ValuesReadBackAtOnceAndAfterReopen) {
    const std::string k = "Sylvark_Key";
    // The text with a NUL needs its length spelled out, as construction from a plain literal would
    // stop at the NUL. It has 7 bytes: two characters of three bytes each in UTF-8 and the NUL
    // between them.
    const std::vector<ValueCase> cases = {
        {"missing key gives the fallbacks", [](Prefs&) {}, false, -77, "<fallback>"},
        {"int", [&](Prefs& p) { p.setInt(k, 100); }, true, 100, "<fallback>"},
        {"smallest int", [&](Prefs& p) { p.setInt(k, INT_MIN); }, true, INT_MIN, "<fallback>"},
        {"largest int", [&](Prefs& p) { p.setInt(k, INT_MAX); }, true, INT_MAX, "<fallback>"},
        {"text", [&](Prefs& p) { p.setString(k, "12"); }, true, -77, "12"},
        {"empty text is a value", [&](Prefs& p) { p.setString(k, ""); }, true, -77, ""},
        {"text with NUL and Chinese", [&](Prefs& p) { p.setString(k, std::string("木\0头", 7)); }, true, -77, std::string("木\0头", 7)},
        {"text replaces int", [&](Prefs& p) { p.setInt(k, 5); p.setString(k, "five"); }, true, -77, "five"},
        {"int replaces text", [&](Prefs& p) { p.setString(k, "five"); p.setInt(k, 5); }, true, 5, "<fallback>"},
        {"deleted key is missing", [&](Prefs& p) { p.setInt(k, 5); p.deleteKey(k); }, false, -77, "<fallback>"},
        {"set again after delete", [&](Prefs& p) { p.setInt(k, 5); p.deleteKey(k); p.setInt(k, 6); }, true, 6, "<fallback>"},
        {"delete all then set", [&](Prefs& p) { p.setInt("other", 1); p.deleteAll(); p.setInt(k, 9); }, true, 9, "<fallback>"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        // The same three questions are asked before the commit, after it and in a second store, so
        // a value must look the same in memory and read from disk.
        auto check = [&](const Prefs& p, const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(p.hasKey(k), c.present);
            EXPECT_EQ(p.getInt(k, -77), c.asInt);
            EXPECT_EQ(p.getString(k, "<fallback>"), c.asText);
        };
        {
            Prefs p;
            ASSERT_TRUE(p.open(file));
            // What an earlier session left behind must not leak into the case.
            p.setString("stale", "x");
            p.commit();
            // The stale key is in the file by now and its deletion is not. The checks after
            // reopening therefore also show that the next commit carries the deletion to disk.
            p.deleteAll();
            c.write(p);
            check(p, "before commit");
            p.commit();
            EXPECT_FALSE(p.dirty());
            check(p, "after commit");
        }
        Prefs again;
        ASSERT_TRUE(again.open(file));
        check(again, "after reopening");
        EXPECT_FALSE(again.hasKey("stale"));
        EXPECT_FALSE(again.hasKey("other"));
    }
}

TEST_F(PrefsTest, AllListsSortedKeysWithValuesAsText) {
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("Sylvark_Tree", 12);
    p.setString("Sylvark_TimeNowData", "1/1/0001 00:00:00");
    p.setInt("Sylvark_Gold", -3);
    p.setInt("Sylvark_Deleted", 1);
    p.deleteKey("Sylvark_Deleted");
    // Sorted by key and not by order of insertion: TimeNowData comes before Tree because "i" sorts
    // before "r". Integers appear as their decimal text.
    const Pairs expected = {{"Sylvark_Gold", "-3"}, {"Sylvark_TimeNowData", "1/1/0001 00:00:00"}, {"Sylvark_Tree", "12"}};
    EXPECT_EQ(p.all(), expected);
    p.close();
    EXPECT_TRUE(p.all().empty());
    // There was no explicit commit, so finding the values here shows that close saved them.
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.all(), expected);
}

TEST_F(PrefsTest, DirtyUntilCommittedAndUnchangedWritesCostNothing) {
    Prefs p;
    ASSERT_TRUE(p.open(file));
    EXPECT_FALSE(p.dirty());
    p.setInt("a", 1);
    EXPECT_TRUE(p.dirty());
    p.commit();
    EXPECT_FALSE(p.dirty());
    p.setInt("a", 1);  // same value: nothing to write
    // Deleting a key that does not exist is no change either.
    p.deleteKey("never-there");
    EXPECT_FALSE(p.dirty());
    p.setString("a", "1");  // same digits, other kind: a change
    EXPECT_TRUE(p.dirty());
    p.commit();
    // The store still holds "a" here, so clearing it leaves something to write.
    p.deleteAll();
    EXPECT_TRUE(p.dirty());
}

TEST_F(PrefsTest, SqlLookingKeysAndValuesAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "a' || 'b",
        "?1",
        "Sylvark_Gold",
    };
    {
        Prefs p;
        ASSERT_TRUE(p.open(file));
        // Values start at 1 so that none equals 0, which is what a missing key reads as.
        for (size_t i = 0; i < keys.size(); ++i) p.setInt(keys[i], static_cast<int>(i) + 1);
        p.setString("value", "'); DELETE FROM prefs; --");
        p.commit();
        p.deleteKey("%");  // a LIKE pattern must not delete everything
        p.commit();
    }
    Prefs again;
    ASSERT_TRUE(again.open(file));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        if (keys[i] == "%") EXPECT_FALSE(again.hasKey(keys[i]));
        else EXPECT_EQ(again.getInt(keys[i]), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(again.getString("value"), "'); DELETE FROM prefs; --");
    again.close();

    // Looks at the table itself, since a key altered in the same way on writing and on reading
    // would go unnoticed through Prefs alone.
    RawDb raw(file);
    std::vector<std::string> stored = raw.column("SELECT key FROM prefs ORDER BY key");
    std::vector<std::string> expected;
    for (const auto& k : keys)
        if (k != "%") expected.push_back(k);
    expected.push_back("value");
    // Sorting by bytes matches SQLite's default text order, so the two lists can be compared one
    // to one.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(PrefsTest, FileHasTheDocumentedSchema) {
    {
        Prefs p;
        ASSERT_TRUE(p.open(file));
        p.setInt("i", 7);
        p.setString("t", "seven");
        p.commit();
        // Read while the game still has it open, as --print-prefs of a second copy would.
        RawDb raw(file);
        EXPECT_EQ(raw.one("PRAGMA user_version"), std::to_string(Prefs::kSchemaVersion));
        EXPECT_EQ(raw.one("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.column("SELECT name || ':' || type || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid"),
                  (std::vector<std::string>{"key:TEXT:1", "int_value:INTEGER:0", "text_value:TEXT:0"}));
        // Each row fills the column of its own kind and leaves the other null, which is how an int
        // 1 and a text "1" stay apart.
        EXPECT_EQ(raw.column("SELECT key || ':' || typeof(int_value) || ':' || typeof(text_value) FROM prefs ORDER BY key"),
                  (std::vector<std::string>{"i:integer:null", "t:null:text"}));
    }
}

// ---- across processes -------------------------------------------------------------------------

TEST_F(PrefsTest, ValuesSurviveAProcessRestart) {
    // Written by another process that exits right after its commit, without closing.
    auto [code, out] = runHelper({"set", file.string(), "int", "Sylvark_Gold", "100", "text", "Sylvark_TimeNowData",
                                  "23/12/2026 09:00:00", "int", "Sylvark_Level", "-4"});
    // The helper exits with 5 when its commit left something unsaved, so 0 already says that it
    // believed the values written.
    ASSERT_EQ(code, 0) << out;
    Prefs p;
    ASSERT_TRUE(p.open(file));
    EXPECT_EQ(p.getInt("Sylvark_Gold"), 100);
    EXPECT_EQ(p.getInt("Sylvark_Level"), -4);
    EXPECT_EQ(p.getString("Sylvark_TimeNowData"), "23/12/2026 09:00:00");

    // Written here: another process sees it as soon as the commit returns, while this one keeps the file open.
    p.setInt("Sylvark_Tree", 31);
    // The helper opens the same file while this store is open and holds a change only in memory.
    EXPECT_EQ(runHelper({"dump", file.string()}).second.find("Sylvark_Tree"), std::string::npos)
        << "an uncommitted write reached the file";
    p.commit();
    auto [dumpCode, dump] = runHelper({"dump", file.string()});
    EXPECT_EQ(dumpCode, 0);
    // Both sides list the same keys in the same order, so the output can be compared as a whole.
    EXPECT_EQ(dump, dumpOf(p.all()));
    EXPECT_NE(dump.find("Sylvark_Tree=31\n"), std::string::npos);
}

// Six writers in turn continue one counter in the same file and are killed at random moments.
// After each kill the store must open without repair, hold at least the last value reported, and
// have the counter and its text in step.
TEST_F(PrefsTest, NothingCommittedIsLostWhenTheWriterIsKilled) {
    const unsigned seed = std::random_device{}();
    // The seed differs on every run, so a failure message has to carry it for the run to be
    // repeated.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // The newest value known to be in the file. It is carried from round to round, because each
    // writer starts from what the one before it left.
    int lastKnown = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child c = spawnHelper({"count", file.string(), "counter"});
        ASSERT_GT(c.pid, 0);
        // Kill it after a random number of reported commits, at a random point of its loop.
        const int reportsBeforeKill = std::uniform_int_distribution<int>(1, 300)(rng);
        const int pauseUs = std::uniform_int_distribution<int>(0, 2000)(rng);
        std::string buffer;
        int reports = 0;
        char chunk[512];
        while (reports < reportsBeforeKill) {
            ssize_t n = ::read(c.out, chunk, sizeof chunk);
            // End of stream or an error here means that the writer ended before it was killed; the
            // assertion after the loop reports it.
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            // One read can bring many lines at once, so the count may overshoot the target, which
            // does no harm.
            reports = static_cast<int>(std::count(buffer.begin(), buffer.end(), '\n'));
        }
        ASSERT_GE(reports, reportsBeforeKill) << "the writer stopped on its own";
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
        kill(c.pid, SIGKILL);
        buffer += readAll(c.out);  // reports already in the pipe were committed as well
        ::close(c.out);
        EXPECT_EQ(waitExit(c.pid), 128 + SIGKILL);

        // Drops a last line without its newline. With no newline at all, rfind gives npos, adding
        // 1 wraps to 0, and the string is empty.
        std::istringstream lines(buffer.substr(0, buffer.rfind('\n') + 1));
        for (std::string line; std::getline(lines, line);) {
            int v = std::stoi(line);
            ASSERT_EQ(v, lastKnown + 1) << "the writer did not continue from the stored value";
            lastKnown = v;
        }

        Log::clearCaptured();
        Prefs p;
        ASSERT_TRUE(p.open(file));
        // A log left by a killed writer is normal and must not be taken for damage.
        EXPECT_TRUE(movedAside().empty());
        EXPECT_FALSE(Log::contains("corrupted"));
        const int stored = p.getInt("counter");
        // Killed between a commit and its report, the file may be one ahead; never behind.
        EXPECT_GE(stored, lastKnown);
        // If 41 was the last line printed and the kill came just after the commit of 42, the file
        // holds 42. More than one ahead would mean a commit that went unreported while the loop
        // ran on.
        EXPECT_LE(stored, lastKnown + 1);
        // The helper sets both keys before each commit, so 42 must come with "n42".
        EXPECT_EQ(p.getString("counter_text"), "n" + std::to_string(stored)) << "a transaction was split";
        // Taken from the file and not from the output: with 42 stored but unreported, the next
        // writer starts at 43.
        lastKnown = stored;
        p.close();
        RawDb raw(file);
        EXPECT_EQ(raw.one("PRAGMA integrity_check"), "ok");
    }
}

// ---- damaged files ------------------------------------------------------------------------------

fs::path makeValidStore(const fs::path& p, int keys) {
    Prefs s;
    s.open(p);
    for (int i = 0; i < keys; ++i) s.setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    s.close();
    return p;
}

struct DamageCase {
    const char* name;
    // Called with the store's path in an empty folder; it must leave something at that path.
    std::function<void(const fs::path&)> damage;
};

// Puts each kind of unusable file where the store should be. Opening must succeed with an empty
// store, keep the old file byte for byte under another name, name both paths in the log, and leave
// a new store that opens normally the next time.
TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreUsed) {
    const std::vector<DamageCase> cases = {
        {"random bytes", [](const fs::path& f) { writeFile(f, randomBytes(8192, 1)); }},
        {"random bytes with a stale log", [](const fs::path& f) {
             writeFile(f, randomBytes(8192, 2));
             writeFile(fs::path(f.string() + "-wal"), randomBytes(4096, 3));
         }},
        {"text file", [](const fs::path& f) { writeFile(f, "Sylvark_Gold=100\n"); }},
        {"truncated database", [](const fs::path& f) {
             makeValidStore(f, 400);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"header only", [](const fs::path& f) {
             makeValidStore(f, 400);
             // SQLite's file header is 100 bytes long, so it stays whole while all the content
             // behind it is gone.
             fs::resize_file(f, 100);
         }},
        {"damaged pages", [](const fs::path& f) {
             makeValidStore(f, 400);
             std::string bytes = readFile(f);
             // The first 4096 bytes and the file size stay as they were, so the header still looks
             // right and the damage shows only further in.
             std::string noise = randomBytes(bytes.size() - 4096, 4);
             bytes.replace(4096, noise.size(), noise);
             writeFile(f, bytes);
         }},
        {"another program's database", [](const fs::path& f) {
             RawDb raw(f);
             raw.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
         }},
        {"another program's database at version 1", [](const fs::path& f) {
             RawDb raw(f);
             raw.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1, 'x');"
                      "PRAGMA user_version=1");
         }},
        {"a prefs table of another layout", [](const fs::path& f) {
             RawDb raw(f);
             // The table has the expected name but other columns, so the name alone must not be
             // enough to accept a file.
             raw.exec("CREATE TABLE prefs(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES(1, x'00')");
         }},
        {"written by a newer version", [](const fs::path& f) {
             makeValidStore(f, 3);
             RawDb raw(f);
             raw.exec("PRAGMA user_version=99");
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes what the previous case moved aside, so the count below belongs to this case
        // alone.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        c.damage(file);
        const std::string original = readFile(file);
        const fs::path staleLog = file.string() + "-wal";
        const std::string staleLogBytes = fs::exists(staleLog) ? readFile(staleLog) : "";
        Log::clearCaptured();

        Prefs p;
        ASSERT_TRUE(p.open(file));
        EXPECT_TRUE(p.isOpen());
        EXPECT_TRUE(p.all().empty());
        // A fresh store may have a log of its own under the same name, so it is the content that
        // is compared and not the file's existence.
        if (!staleLogBytes.empty() && fs::exists(staleLog)) {
            EXPECT_NE(readFile(staleLog), staleLogBytes) << "the damaged file's log was left for the fresh store";
        }

        const auto movedNow = movedAside();
        auto aside = movedNow;
        // A log or shared-memory file may have been moved along with the database; exactly one
        // database must remain after dropping those.
        std::erase_if(aside, [](const fs::path& a) { return a.string().ends_with("-wal") || a.string().ends_with("-shm"); });
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original) << "the damaged file must be kept as it was";
        bool logged = false;
        // One single line must hold the message and both paths, so that a user can find the old
        // file from it.
        for (const std::string& line : Log::captured())
            logged |= line.find("moved it aside") != std::string::npos && line.find(file.string()) != std::string::npos &&
                      line.find(aside[0].string()) != std::string::npos;
        EXPECT_TRUE(logged) << "no log line names both paths";

        p.setInt("Sylvark_Gold", 100);
        p.close();
        Prefs again;
        ASSERT_TRUE(again.open(file));
        EXPECT_EQ(again.getInt("Sylvark_Gold"), 100);
        EXPECT_EQ(movedAside().size(), movedNow.size()) << "the fresh store was moved aside again";
    }
}

// As root every file is writable; the helper then runs as "nobody" so the permissions hold.
struct Unprivileged {
    // The helper inherits the environment through execv, so only helpers started while this object
    // lives are affected. The variable has no effect unless the helper runs as root.
    Unprivileged() { setenv("PREFS_HELPER_UNPRIVILEGED", "1", 1); }
    ~Unprivileged() { unsetenv("PREFS_HELPER_UNPRIVILEGED"); }
};

struct UnwritableCase {
    const char* name;
    bool killedWriter;  // the values are still only in the log the writer left
    // Both modes are applied after the store has been written and its files recorded.
    fs::perms dirMode;
    fs::perms fileMode;
};

class PrefsUnwritable : public PrefsTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(PrefsUnwritable, StoreIsReadAndLeftExactlyAsItWas) {
    const UnwritableCase& c = GetParam();
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // The set mode ends without closing the store, so the values are still in the log beside the
    // main file at this point.
    ASSERT_EQ(runHelper({"set", file.string(), "int", "Sylvark_Gold", "500", "text", "Sylvark_Name", "wood"}).first, 0);
    if (!c.killedWriter) {
        ASSERT_EQ(runHelper({"dump", file.string()}).first, 0);  // closes: the log is folded in
    }
    // Confirms the starting point; without it a case could quietly test the other situation.
    ASSERT_EQ(fs::exists(file.string() + "-wal"), c.killedWriter);
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir)) before[e.path().filename().string()] = readFile(e.path());
    for (const auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), c.fileMode);
    fs::permissions(dir, c.dirMode);

    std::pair<int, std::string> run;
    {
        Unprivileged nobody;
        run = runHelper({"dump", file.string()});
    }
    // The folder must be writable again before the checks and the cleanup, whatever mode the case
    // gave it.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(run.first, 7) << "read, and said that it cannot be saved";
    EXPECT_EQ(run.second, "Sylvark_Gold=500\nSylvark_Name=wood\n");
    EXPECT_TRUE(movedAside().empty());
    for (const auto& [name, bytes] : before) {
        // The shared-memory file is SQLite's index of the log and holds no values of its own, so
        // readers may change it.
        if (!name.ends_with("-shm")) {
            EXPECT_EQ(readFile(dir / name), bytes) << name;
        }
    }
}

// Written as octal modes, the three cases are a 0444 file in an open folder, an open file in a
// 0555 folder, and a 0644 file in a 0555 folder with the log still there. The last argument turns
// each name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsUnwritable,
    ::testing::Values(
        UnwritableCase{"ReadOnlyFile", false, fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        UnwritableCase{"ReadOnlyFolder", false, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                       fs::perms::all},
        UnwritableCase{"ReadOnlyFolderAfterAKill", true, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                             fs::perms::group_exec | fs::perms::others_read |
                                                             fs::perms::others_exec,
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, NonRegularFileWhereTheStoreShouldBeFailsAtOnceAndStaysPut) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        // remove_all handles both leftovers, the fifo as well as the folder.
        fs::remove_all(file);
        Log::clearCaptured();
        if (std::string(kind) == "fifo") ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        else fs::create_directory(file);
        Prefs p;
        // Opening a fifo for reading normally blocks until a writer appears, so a store that
        // simply tried to open it could hang here.
        EXPECT_FALSE(p.open(file));
        EXPECT_TRUE(Log::contains("is not a regular file"));
        EXPECT_EQ(fs::is_fifo(file), std::string(kind) == "fifo");
        EXPECT_TRUE(movedAside().empty());
        p.setInt("Sylvark_Gold", 5);
        p.commit();
        // A refused open still leaves a store that keeps values in memory.
        EXPECT_EQ(p.getInt("Sylvark_Gold"), 5);
    }
}

TEST_F(PrefsTest, WorksInMemoryWhenNoFileCanBeMade) {
    // An ordinary file takes the place of the parent folder, so neither the folder nor the store
    // can be created, even by root.
    writeFile(dir / "not-a-dir", "x");
    Prefs p;
    EXPECT_FALSE(p.open(dir / "not-a-dir" / "prefs.db"));
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(Log::contains("progress will not be saved"));
    p.setInt("Sylvark_Gold", 5);
    EXPECT_EQ(p.getInt("Sylvark_Gold"), 5);
    p.commit();
    // Without a file there is nothing left to wait for, so a commit still settles the change.
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(p.getInt("Sylvark_Gold"), 5);
    EXPECT_TRUE(fs::exists(dir / "not-a-dir")) << "an ordinary file in the way is not ours to move";
}

TEST_F(PrefsTest, SyncPutsEverythingIntoTheFileItself) {
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("Sylvark_Gold", 100);
    p.commit();
    // Deliberately not committed, so sync has to save it as well as fold in the log.
    p.setString("Sylvark_TimeNowData", "paused");
    p.sync();
    EXPECT_FALSE(p.dirty());
    // Only the main file, as it would be after the log was lost with the page cache.
    const fs::path copy = dir / "copy.db";
    // The copy goes without its log, so a value that was still only there would be missing from
    // it.
    fs::copy_file(file, copy);
    Prefs fromFile;
    ASSERT_TRUE(fromFile.open(copy));
    EXPECT_EQ(fromFile.getInt("Sylvark_Gold"), 100);
    EXPECT_EQ(fromFile.getString("Sylvark_TimeNowData"), "paused");
}

// ---- failing writes -------------------------------------------------------------------------------

TEST_F(PrefsTest, WriteBlockedByAnotherProcessIsRetriedOnTheNextCommit) {
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("Sylvark_Gold", 1);
    p.commit();

    RawDb other(file);
    // Holds the write lock until COMMIT, so each commit of the store in between fails.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    p.setInt("Sylvark_Gold", 2);
    p.setString("Sylvark_TimeNowData", "now");
    for (int i = 0; i < 3; ++i) p.commit();
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.getInt("Sylvark_Gold"), 2);
    // Three failures in a row must give one line, while the later success message still counts all
    // three.
    EXPECT_EQ(Log::count("saving to"), 1) << "one failure, logged once with its reason";
    EXPECT_TRUE(Log::contains("database is locked"));
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);

    p.commit();
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(Log::contains("again after 3 failed attempt"));
    p.close();
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("Sylvark_Gold"), 2);
    EXPECT_EQ(again.getString("Sylvark_TimeNowData"), "now");
}

// Makes one large commit fail through a file size limit, then lifts the limit and expects the next
// commit to save the same changes without their being set again.
TEST_F(PrefsTest, FailedWriteIsReportedAndRetried) {
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("Sylvark_Gold", 1);
    p.commit();

    // No file of this process may grow past a little over what the store has now, which
    // fails the write the way a full disk does.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with an error that SQLite can report.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    uintmax_t now = std::max(fs::file_size(file), fs::file_size(file.string() + "-wal"));
    rlimit small = old;
    // The limit applies to each file on its own, so it starts from the larger one. Only the soft
    // limit is lowered, which lets it be raised again without privileges. The 16,384 bytes of room
    // are far less than the 1,048,576-byte text set below.
    small.rlim_cur = static_cast<rlim_t>(now + 16384);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    p.setString("Sylvark_Big", std::string(1 << 20, 'w'));
    p.setInt("Sylvark_Gold", 2);
    p.commit();
    // Taken while the limit still holds, and checked only after the limit and the signal handler
    // are back.
    const bool stillDirty = p.dirty();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(stillDirty);
    EXPECT_TRUE(Log::contains("failed (disk I/O error [SQLite code")) << testing::PrintToString(Log::captured());
    p.commit();
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(Log::contains("again after 1 failed attempt"));
    p.close();
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("Sylvark_Gold"), 2);
    EXPECT_EQ(again.getString("Sylvark_Big").size(), size_t{1} << 20);
}

struct LossCase {
    const char* name;
    // Runs between two commits, while the store is open.
    std::function<void(const fs::path& dir, const fs::path& file)> lose;
};

TEST_F(PrefsTest, FileRemovedWhileRunningIsWrittenAgainInFull) {
    const std::vector<LossCase> cases = {
        {"file deleted", [](const fs::path&, const fs::path& f) {
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(f.string() + s);
         }},
        {"data folder deleted", [](const fs::path& d, const fs::path&) { fs::remove_all(d); }},
        {"file replaced", [](const fs::path&, const fs::path& f) {
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(f.string() + s);
             writeFile(f, "");
         }},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir / "data";
        // The store sits one level down so that a case can delete its whole folder and leave the
        // test's own in place.
        const fs::path f = sub / "prefs.db";
        fs::remove_all(sub);
        Log::clearCaptured();
        {
            Prefs p;
            ASSERT_TRUE(p.open(f));
            p.setInt("Sylvark_Gold", 100);
            p.setInt("Sylvark_Tree", 3);
            p.commit();
            c.lose(sub, f);
            p.setInt("Sylvark_Tree", 4);
            p.commit();
            EXPECT_FALSE(p.dirty());
            // The loss must be noticed and logged, not just survived.
            EXPECT_TRUE(Log::contains("removed or replaced"));
            // A further commit must land in the new file too, and not in the one that is gone.
            p.setInt("Sylvark_Level", 2);
            p.commit();
        }
        Prefs again;
        ASSERT_TRUE(again.open(f));
        // This key was not touched after the loss, so it can only be there if the store wrote
        // everything again and not just the pending change.
        EXPECT_EQ(again.getInt("Sylvark_Gold"), 100) << "a value committed before the loss";
        EXPECT_EQ(again.getInt("Sylvark_Tree"), 4);
        EXPECT_EQ(again.getInt("Sylvark_Level"), 2);
    }
}

// The checkpoint sequence number in the log's header goes up each time the log starts over.
uint32_t logGeneration(const fs::path& file) {
    std::ifstream in(file.string() + "-wal", std::ios::binary);
    std::string header(16, '\0');
    // A missing log or one shorter than 16 bytes counts as generation 0.
    if (!in.read(header.data(), 16)) return 0;
    // Goes through unsigned char first: where char is signed, a byte from 0x80 up would otherwise
    // fill the upper bits with ones.
    auto b = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[static_cast<size_t>(i)])); };
    // The number is stored with its highest byte first, so the bytes 0, 0, 1, 2 give 258.
    return b(12) << 24 | b(13) << 16 | b(14) << 8 | b(15);
}

TEST_F(PrefsTest, LogStartsOverDuringALongSession) {
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("Sylvark_Gold", 0);
    p.commit();
    const uint32_t first = logGeneration(file);
    // A frame commits at least once: without checkpoints the log would grow by a page each time.
    int commits = 0;
    bool startedOver = false;
    // The upper bound ends the test with a failure when the log never starts over.
    while (!startedOver && commits < 40000) {
        p.setInt("Sylvark_Gold", ++commits);
        p.commit();
        // Reads the header only once per 100 commits, so the loop opens the log at most 400 times.
        if (commits % 100 == 0) startedOver = logGeneration(file) != first;
    }
    EXPECT_TRUE(startedOver) << "after " << commits << " commits";
    // A log frame is a 24-byte header and one 4096-byte page, 4120 bytes, so the limit below comes
    // to 82,400,000 bytes.
    const uintmax_t frameBytes = 24 + 4096;
    // The main thread's own copy starts the log over from 16,000 frames on, retrying every
    // 1,000 should the helper's read outlast the busy wait.
    EXPECT_LT(fs::file_size(file.string() + "-wal"), 20000 * frameBytes);
    p.close();
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("Sylvark_Gold"), commits);
}

// ---- a small disk ------------------------------------------------------------------------------

// A session on a disk with less room than the log grows to before the helper copies it: every
// commit is saved when it is made, and what is on disk after a kill is the last commit.
struct SmallDiskCase {
    const char* name;
    int64_t quota;  // bytes for the file and its log together
    // Far more than fits without reusing the log: 3000 commits of one 4120-byte frame each would
    // need 12,360,000 bytes against a quota of 204,800.
    int commits;
};
const SmallDiskCase kSmallDisks[] = {
    {"TwoHundredKilobytes", 200 * 1024, 3000},
    {"FortyKilobytes", 40 * 1024, 1500},
};

class PrefsSmallDisk : public PrefsTest, public ::testing::WithParamInterface<SmallDiskCase> {};

TEST_P(PrefsSmallDisk, EveryCommitIsSavedAlthoughTheLogDoesNotFit) {
    const SmallDiskCase& c = GetParam();
    // Declared before the store because SQLite picks the default layer at open. It is also
    // destroyed last, after the store and the raw connection.
    QuotaVfs disk(c.quota);
    Prefs p;
    ASSERT_TRUE(p.open(file));
    int unsaved = 0;
    for (int i = 1; i <= c.commits; ++i) {
        p.setInt("Sylvark_Gold", i);
        p.setString("Sylvark_TimeNowData", "frame " + std::to_string(i));
        p.commit();
        // Adds 1 for each commit that left the store dirty, so the final number tells how many
        // were not saved at once.
        unsaved += p.dirty();
    }
    EXPECT_GT(disk.refused(), 0) << "the disk did fill up";
    EXPECT_EQ(unsaved, 0) << "commits left in memory";
    // Read as a second program would, with this one still running.
    RawDb raw(file);
    EXPECT_EQ(raw.one("SELECT int_value FROM prefs WHERE key = 'Sylvark_Gold'"), std::to_string(c.commits));
    p.close();
    // The raw connection is still open, so the files it holds are what is counted here.
    EXPECT_LE(disk.used(), c.quota);
}

INSTANTIATE_TEST_SUITE_P(Quotas, PrefsSmallDisk, ::testing::ValuesIn(kSmallDisks),
                         [](const ::testing::TestParamInfo<SmallDiskCase>& info) { return std::string(info.param.name); });

// Lets the disk fill up under a running store, keeps committing into the full disk, then makes
// room and expects a single commit to save everything.
TEST_F(PrefsTest, FullDiskKeepsChangesInMemoryAndSavesThemOnceThereIsRoom) {
    QuotaVfs disk(1 << 30);
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("Sylvark_Level", 3);
    p.commit();
    // Folds the log in first, so the quota set next is measured on a store with nothing pending.
    p.sync();
    // With the quota equal to the bytes held, a write that makes a file longer is refused, while
    // one that stays within its present size still passes.
    disk.setQuota(disk.used());  // not one byte more
    const std::string big(64 * 1024, 'x');  // a change bigger than any room folding the log makes
    p.setString("Sylvark_TimeNowData", big);
    p.setInt("Sylvark_Level", 4);
    // Repeated as a game loop would do it, so that the single log line expected below means
    // something.
    for (int frame = 0; frame < 30; ++frame) p.commit();
    EXPECT_TRUE(p.dirty()) << "nothing fits";
    EXPECT_EQ(p.getInt("Sylvark_Level"), 4) << "the game plays on with its values";
    EXPECT_EQ(Log::count("prefs: saving to"), 1) << "one line while it keeps failing";

    disk.setQuota(1 << 30);  // room again: a file deleted, say
    p.commit();
    EXPECT_FALSE(p.dirty());
    p.close();
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("Sylvark_Level"), 4);
    EXPECT_EQ(again.getString("Sylvark_TimeNowData"), big);
}

} // namespace
