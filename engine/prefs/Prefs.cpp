#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/RunLocal.h"
#include "engine/core/Worker.h"
#include "engine/prefs/StoreMedium.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace eng {
namespace {

// One row per key. Exactly one of the two value columns is set; which one says the kind.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

// A commit waits this long for another process that holds the write lock (a second copy of
// the game, or a tool changing the file) before it reports the failure and retries next frame.
constexpr int kBusyTimeoutMs = 100;

// Copying the write-ahead log back into the file (a checkpoint) syncs the disk, which can take
// many milliseconds; done inside a commit it would stall a frame. So the main connection never
// syncs (a killed process still loses nothing: every commit is in the log), and once the log
// holds this many frames the helper thread copies it into the file and syncs there; the log
// starts over at the next commit after a copy caught up with it.
constexpr int kCheckpointFrames = 1000;
// Should the helper still fall far behind (starved of the processor), or when it could not
// start, the main thread copies the log itself, syncing as it does.
constexpr int kInlineCheckpointFrames = 16000;

// While saving keeps failing, one reminder every this many attempts (ten seconds of frames).
constexpr long kFailureReminderEvery = 600;

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " [SQLite code " + std::to_string(db ? sqlite3_extended_errcode(db) : rc) + "]";
}

bool transient(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Only a file SQLite itself calls damaged may be moved aside; any other failure (no right to
// write, a read-only folder, a disk error) leaves the file alone.
bool damaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The disk (or the user's quota) has no room for the write. The log then often holds most of
// the store's bytes: copied into the file and cut to nothing, it gives the room back.
bool noRoom(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || rc == SQLITE_IOERR_WRITE;
}

// A "file:" address for a path, so read-only and immutable can be asked for.
std::string fileUri(const fs::path& p, bool immutable) {
    std::string uri = "file:";
    for (unsigned char c : p.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Runs SQL that returns at most one interesting row; the first column of the first row goes
// to FIRST when asked for.
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool gotFirst = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && !gotFirst) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *first = text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0)) : "";
            gotFirst = true;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// The companion files SQLite keeps next to a database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Why the prefs table is not the one this game writes; empty when it is.
std::string layoutProblem(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return "unexpected table layout: " + describe(db, sqlite3_errcode(db));
    const char* want[] = {"key", "int_value", "text_value"};
    size_t n = 0;
    bool same = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 0);
        int pk = sqlite3_column_int(stmt, 1);
        if (n >= 3 || !name || std::string_view(reinterpret_cast<const char*>(name)) != want[n] || (pk == 1) != (n == 0))
            same = false;
        ++n;
    }
    sqlite3_finalize(stmt);
    return same && n == 3 ? std::string() : "unexpected table layout: not the columns key, int_value, text_value";
}

} // namespace

class Prefs::Checkpointer {
public:
    // Opens its connection at once, so the store knows whether the helper runs.
    explicit Checkpointer(fs::path file) : file_(std::move(file)) {
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Log::warn("prefs: no helper for checkpoints of {} ({}); they run on the main thread", file_.string(),
                      db_ ? sqlite3_errmsg(db_) : "out of memory");
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        // The helper syncs the log before copying it and the file after: the main connection
        // never does, so this is what makes a copy safe against a power loss.
        run(db_, "PRAGMA synchronous=FULL");
        sqlite3_busy_timeout(db_, 2000);
        // A connection learns that the file uses a log only when it first reads it.
        run(db_, "SELECT count(*) FROM sqlite_master");
        thread_ = std::thread([this] { loop(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);
    }
    bool running() const { return db_ != nullptr; }
    // Held by every commit, and by the helper while it copies the last frames of the log.
    std::mutex& writeTurn() { return writeTurn_; }
    // Main thread, after a commit: cheap when a copy is already asked for.
    void request() {
        if (requested_.exchange(true, std::memory_order_acq_rel)) return;
        wake_.notify_one();
    }

private:
    void loop() {
        std::string lastError;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || requested_.load(std::memory_order_acquire); });
            if (stop_) break;
            requested_.store(false, std::memory_order_release);
            lock.unlock();
            // The copy syncs the log, copies it into the file and syncs that while commits go
            // on. The log starts over only after a copy that reached its very end, which a copy
            // waiting for the disk never does while frames commit faster than the disk syncs:
            // the main thread then had to copy the log itself, stalling a frame for milliseconds.
            int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
                std::string error = describe(db_, rc);
                if (error != lastError) Log::warn("prefs: checkpoint of {} failed ({})", file_.string(), error);
                lastError = error;
            } else if (rc == SQLITE_OK) {
                lastError.clear();
                copyTheRest();
            }
            lock.lock();
        }
    }

    // The frames committed during the copy go into the file while commits wait, so the copy
    // reaches the end of the log and the log starts over at the next commit. It syncs the log
    // and the file before commits go on: a log started over on top of frames the file does not
    // hold on disk yet could leave a store half written by a power loss. The wait (at most the
    // two syncs, a few milliseconds, nothing when no frame came in) is once per copy, about
    // every kCheckpointFrames frames.
    void copyTheRest() {
        std::lock_guard turn(writeTurn_);
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    fs::path file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::mutex writeTurn_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> requested_{false};
    std::thread thread_;
};

int Prefs::onWalCommit(void* self, sqlite3* db, const char* name, int frames) {
    auto* prefs = static_cast<Prefs*>(self);
    int& next = prefs->nextCheckpointAt_;
    if (frames < kCheckpointFrames) next = kCheckpointFrames;  // the log started over
    if (store::smallLog()) {
        prefs->copyDue_ = true;
        return SQLITE_OK;
    }
    if (frames < next) return SQLITE_OK;
    // Once per step of growth: while a reader keeps the log from starting over, copying it
    // again at every commit would only spin on the disk.
    next = frames + kCheckpointFrames;
    if (prefs->checkpointer_ && frames < kInlineCheckpointFrames) prefs->checkpointer_->request();
    else prefs->copyDue_ = true;
    return SQLITE_OK;
}

Prefs& Prefs::instance() { return RunLocal<Prefs>::get(); }

Prefs::Prefs() {
    // The log must outlive the process-wide store, whose destructor may still report a failed save.
    (void)Log::logger();
}

Prefs::~Prefs() { close(); }

bool Prefs::isOpen() const { return db_ != nullptr; }

bool Prefs::open(const fs::path& file) {
    close();
    path_ = file;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // a failure shows when opening

    // A pipe or a device would block the first read for good, and is nothing to move aside.
    fs::file_status status = fs::status(path_, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        Log::error("prefs: store {} is not a regular file; progress will not be saved", path_.string());
        path_.clear();
        return false;
    }

    std::string reason;
    OpenResult result = openConnection(reason, true, false);
    if (result == OpenResult::Ok) return true;
    if (result == OpenResult::Busy) {
        Log::error("prefs: store {} cannot be opened ({}); progress will not be saved", path_.string(), reason);
        path_.clear();
        return false;
    }
    if (result == OpenResult::Unwritable) {
        std::string readReason;
        OpenResult read = present(path_) ? openConnection(readReason, true, true) : OpenResult::Unwritable;
        if (read == OpenResult::Ok) {
            closeConnection();
            Log::error("prefs: store {} cannot be written ({}); the saved progress is loaded but this session will "
                       "not be saved",
                       path_.string(), reason);
            path_.clear();
            return false;
        }
        if (read != OpenResult::Unusable) {
            Log::error("prefs: cannot open or create a store at {} ({}); progress will not be saved", path_.string(),
                       reason);
            path_.clear();
            return false;
        }
        reason = readReason;
    }
    if (present(path_) && !moveAside(reason)) {
        path_.clear();
        return false;
    }
    if (openConnection(reason, false, false) == OpenResult::Ok) return true;
    Log::error("prefs: cannot create a store at {} ({}); progress will not be saved", path_.string(), reason);
    path_.clear();
    return false;
}

Prefs::OpenResult Prefs::openConnection(std::string& reason, bool load, bool readOnly) {
    auto fail = [&](int rc) {
        reason = describe(db_, rc);
        closeConnection();
        if (load) entries_.clear();
        return transient(rc) ? OpenResult::Busy : damaged(rc) ? OpenResult::Unusable : OpenResult::Unwritable;
    };
    auto refuse = [&](OpenResult result, std::string why) {
        reason = std::move(why);
        closeConnection();
        if (load) entries_.clear();
        return result;
    };

    int rc = SQLITE_OK;
    if (readOnly) {
        // A log left by a killed run must be read; with none, a folder where SQLite cannot make
        // its index file is read as an unchanging file.
        std::error_code ec;
        const bool noLog = !present(withSuffix(path_, "-wal")) || fs::file_size(withSuffix(path_, "-wal"), ec) == 0;
        for (bool immutable : {false, true}) {
            if (immutable && !noLog) break;
            closeConnection();
            rc = sqlite3_open_v2(fileUri(path_, immutable).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
            if (rc == SQLITE_OK) rc = run(db_, "SELECT count(*) FROM sqlite_master");
            if (rc == SQLITE_OK || damaged(rc)) break;
        }
    } else {
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // Everything is checked before anything is written: a file that is not ours stays exactly
    // as it was. Garbage fails here with "file is not a database"; a damaged database reports
    // its faults.
    std::string check;
    if ((rc = run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") return refuse(OpenResult::Unusable, "integrity check failed: " + check);

    std::string version;
    if ((rc = run(db_, "PRAGMA user_version", &version)) != SQLITE_OK) return fail(rc);
    int schema = std::atoi(version.c_str());
    if (schema > kSchemaVersion)
        return refuse(OpenResult::Unusable, "written by a newer version of the game (schema " + version + ")");
    std::string others, tables;
    if ((rc = run(db_, "SELECT count(*) FROM sqlite_master WHERE name <> 'prefs'", &others)) != SQLITE_OK ||
        (rc = run(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables)) !=
            SQLITE_OK)
        return fail(rc);
    const bool hasTable = tables == "1";
    if (others != "0" || (schema == kSchemaVersion && !hasTable))
        return refuse(OpenResult::Unusable, "not a preference store of this game");
    if (hasTable) {
        std::string problem = layoutProblem(db_);
        if (!problem.empty()) return refuse(OpenResult::Unusable, problem);
    }

    if (readOnly) {
        if (load && hasTable && (rc = loadEntries(reason)) != SQLITE_OK) {
            closeConnection();
            entries_.clear();
            return transient(rc) ? OpenResult::Busy : damaged(rc) ? OpenResult::Unusable : OpenResult::Unwritable;
        }
        if (load && !hasTable) entries_.clear();
        return OpenResult::Ok;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) return refuse(OpenResult::Unwritable, "the file is read-only");

    // Only now that the file is known to be ours may it be changed.
    std::string mode;
    if ((rc = run(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal")
        Log::warn("prefs: store {} cannot use a write-ahead log (journal mode {})", path_.string(), mode);
    if ((rc = run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);

    if (schema < kSchemaVersion) {
        if ((rc = run(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
        if ((rc = run(db_, kCreateSchema)) != SQLITE_OK ||
            (rc = run(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) != SQLITE_OK ||
            (rc = run(db_, "COMMIT")) != SQLITE_OK) {
            std::string why = describe(db_, rc);
            run(db_, "ROLLBACK");
            reason = why;
            closeConnection();
            if (load) entries_.clear();
            return transient(rc) ? OpenResult::Busy : damaged(rc) ? OpenResult::Unusable : OpenResult::Unwritable;
        }
    }

    struct Sql {
        sqlite3_stmt** stmt;
        const char* text;
    };
    const Sql statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commitStmt_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = excluded.text_value"},
        {&deleteOne_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteEvery_, "DELETE FROM prefs"},
    };
    for (const Sql& s : statements) {
        if ((rc = sqlite3_prepare_v3(db_, s.text, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr)) != SQLITE_OK)
            return refuse(OpenResult::Unusable, "unexpected table layout: " + describe(db_, rc));
    }

    if (load && (rc = loadEntries(reason)) != SQLITE_OK) {
        closeConnection();
        entries_.clear();
        return transient(rc) ? OpenResult::Busy : damaged(rc) ? OpenResult::Unusable : OpenResult::Unwritable;
    }
    if (mode == "wal") {
        // Start with everything in the file itself, so a log that later fills the disk can be
        // folded into pages the file already holds: that needs no room of its own.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_wal_autocheckpoint(db_, 0);
        sqlite3_wal_hook(db_, &Prefs::onWalCommit, this);
        if (helperThreads() > 0 && !store::smallLog()) checkpointer_ = std::make_unique<Checkpointer>(path_);
        if (checkpointer_ && !checkpointer_->running()) checkpointer_.reset();
        // With a helper to copy and sync the log, no commit on this thread waits for the disk.
        else if ((rc = run(db_, "PRAGMA synchronous=OFF")) != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

int Prefs::loadEntries(std::string& reason) {
    int rc = SQLITE_OK;
    sqlite3_stmt* select = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs", -1, &select, nullptr)) !=
        SQLITE_OK) {
        reason = "unexpected table layout: " + describe(db_, rc);
        return rc;
    }
    entries_.clear();
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(select, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        Entry entry;
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 1);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ++skipped;
                continue;
            }
            entry.kind = Kind::Int;
            entry.intValue = static_cast<int>(v);
        } else if (sqlite3_column_type(select, 2) != SQLITE_NULL && sqlite3_column_type(select, 1) == SQLITE_NULL) {
            const unsigned char* text = sqlite3_column_text(select, 2);
            entry.kind = Kind::Text;
            if (text)
                entry.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            ++skipped;
            continue;
        }
        entries_.insert_or_assign(std::move(key), std::move(entry));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        reason = describe(db_, rc);
        return rc;
    }
    if (skipped > 0)
        Log::warn("prefs: store {} has {} entr{} that are not a 32-bit integer or a text; they are ignored",
                  path_.string(), skipped, skipped == 1 ? "y" : "ies");
    return SQLITE_OK;
}

bool Prefs::moveAside(const std::string& reason) {
    fs::path aside = withSuffix(path_, ".corrupt-" + utcStamp());
    for (int n = 2; present(aside) || present(withSuffix(aside, "-wal")); ++n)
        aside = withSuffix(path_, ".corrupt-" + utcStamp() + "-" + std::to_string(n));

    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::error("prefs: store {} is corrupted or unreadable ({}) and cannot be moved aside to {} ({}); "
                   "progress will not be saved",
                   path_.string(), reason, aside.string(), ec.message());
        return false;
    }
    // A log or index left behind would be replayed into the fresh file.
    for (const char* suffix : kCompanions) {
        fs::path companion = withSuffix(path_, suffix);
        if (!present(companion)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) fs::remove(companion, ec);
        if (ec) {
            Log::error("prefs: cannot move {} out of the way ({}); progress will not be saved", companion.string(),
                       ec.message());
            return false;
        }
    }
    Log::error("prefs: store {} is corrupted or unreadable ({}); moved it aside to {} and started a fresh store",
               path_.string(), reason, aside.string());
    return true;
}

void Prefs::finalizeStatements() {
    for (sqlite3_stmt** stmt : {&begin_, &commitStmt_, &rollback_, &upsert_, &deleteOne_, &deleteEvery_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void Prefs::closeConnection() {
    // The helper's connection goes first, so closing the last one folds the log into the file,
    // syncing it as it does.
    checkpointer_.reset();
    finalizeStatements();
    if (db_ && !sqlite3_db_readonly(db_, "main")) run(db_, "PRAGMA synchronous=NORMAL");
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Prefs::close() {
    if (db_ || fileLost_) {
        commit();
        if (dirty())
            Log::error("prefs: closing {} with {} change(s) that could not be saved ({})", path_.string(),
                       pending_.size() + (clearAll_ ? 1 : 0), lastError_);
    }
    closeConnection();
    entries_.clear();
    pending_.clear();
    clearAll_ = false;
    fileLost_ = false;
    failures_ = 0;
    lastError_.clear();
    unpersisted_ = false;
    path_.clear();
}

Prefs::Entry& Prefs::touch(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    if (!it->second.pending) {
        it->second.pending = true;
        pending_.push_back(&*it);
    }
    return it->second;
}

int Prefs::getInt(std::string_view key, int fallback) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.kind == Kind::Int ? it->second.intValue : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.kind == Kind::Text ? it->second.text : std::string(fallback);
}

bool Prefs::hasKey(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.kind != Kind::Deleted;
}

void Prefs::setInt(std::string_view key, int value) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.kind == Kind::Int && it->second.intValue == value) return;
    Entry& e = touch(key);
    e.kind = Kind::Int;
    e.intValue = value;
    e.text.clear();
}

void Prefs::setString(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.kind == Kind::Text && it->second.text == value) return;
    Entry& e = touch(key);
    e.kind = Kind::Text;
    e.intValue = 0;
    e.text.assign(value);
}

void Prefs::deleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind == Kind::Deleted) return;
    Entry& e = touch(key);
    e.kind = Kind::Deleted;
    e.intValue = 0;
    e.text.clear();
}

void Prefs::deleteAll() {
    entries_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool Prefs::dirty() const { return clearAll_ || !pending_.empty(); }

std::vector<std::pair<std::string, std::string>> Prefs::all() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(entries_.size());
    for (const auto& [key, e] : entries_) {
        if (e.kind == Kind::Int) out.emplace_back(key, std::to_string(e.intValue));
        else if (e.kind == Kind::Text) out.emplace_back(key, e.text);
    }
    return out;
}

void Prefs::clearPending() {
    for (Map::value_type* node : pending_) {
        if (node->second.kind == Kind::Deleted) entries_.erase(entries_.find(node->first));
        else node->second.pending = false;
    }
    pending_.clear();
    clearAll_ = false;
}

void Prefs::markAllPending() {
    pending_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.kind == Kind::Deleted) {
            it = entries_.erase(it);
            continue;
        }
        it->second.pending = true;
        pending_.push_back(&*it);
        ++it;
    }
    clearAll_ = true;
}

bool Prefs::writePending(std::string& error) {
    auto step = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = describe(db_, rc);
        lastWriteCode_ = sqlite3_extended_errcode(db_);
        return false;
    };
    auto abandon = [&] {
        if (!sqlite3_get_autocommit(db_)) step(rollback_);
        return false;
    };

    if (!step(begin_)) return abandon();
    if (clearAll_ && !step(deleteEvery_)) return abandon();
    for (Map::value_type* node : pending_) {
        const std::string& key = node->first;
        const Entry& e = node->second;
        sqlite3_stmt* stmt = e.kind == Kind::Deleted ? deleteOne_ : upsert_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (e.kind == Kind::Int) {
            sqlite3_bind_int(stmt, 2, e.intValue);
            sqlite3_bind_null(stmt, 3);
        } else if (e.kind == Kind::Text) {
            sqlite3_bind_null(stmt, 2);
            sqlite3_bind_text(stmt, 3, e.text.data(), static_cast<int>(e.text.size()), SQLITE_STATIC);
        }
        if (!step(stmt)) return abandon();
    }
    if (!step(commitStmt_)) return abandon();
    return true;
}

bool Prefs::reopenAfterLoss() {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    std::string reason;
    OpenResult result = openConnection(reason, false, false);
    if (result == OpenResult::Unusable && present(path_) && moveAside(reason))
        result = openConnection(reason, false, false);
    if (result != OpenResult::Ok) {
        reportFailure("cannot re-create the file: " + reason);
        return false;
    }
    fileLost_ = false;
    Log::warn("prefs: re-created {}; writing all {} entr{} kept in memory", path_.string(), pending_.size(),
              pending_.size() == 1 ? "y" : "ies");
    return true;
}

void Prefs::reportFailure(const std::string& error) {
    ++failures_;
    if (failures_ == 1 || error != lastError_ || failures_ % kFailureReminderEvery == 0) {
        Log::error("prefs: saving to {} failed ({}); {} change(s) kept in memory and retried on the next commit{}",
                   path_.string(), error, pending_.size() + (clearAll_ ? 1 : 0),
                   failures_ > 1 ? fmt::format(" (attempt {})", failures_) : std::string());
    }
    lastError_ = error;
}

void Prefs::commit() {
    if (!dirty()) return;
    if (!db_ && !fileLost_) {
        // Working in memory only (no file, or none could be made): nothing to write to.
        clearPending();
        return;
    }
    if (db_) {
        int moved = 0;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        if (moved) {
            // Writes would go to a file nobody can find again.
            Log::error("prefs: store {} was removed or replaced while the game ran; writing a new one",
                       path_.string());
            closeConnection();
            fileLost_ = true;
            markAllPending();
        }
    }
    if (fileLost_ && !reopenAfterLoss()) return;

    std::string error;
    bool written = writeInTurn(error);
    if (!written && noRoom(lastWriteCode_)) {
        // The commit did not fit: fold the log into the file, cutting it to nothing, and try
        // again at once. Every later commit does the same while the disk stays full, so what
        // is kept in memory is saved the first time there is room for it.
        if (makeRoom()) written = writeInTurn(error);
    }
    if (!written) {
        reportFailure(error);
        return;
    }
    if (failures_ > 0) Log::info("prefs: saved to {} again after {} failed attempt(s)", path_.string(), failures_);
    if (copyDue_) {
        copyDue_ = false;
        // Reached only when the helper is missing or far behind (or the log is kept small):
        // wait briefly for its read to end so the log surely starts over at the next commit
        // instead of growing on.
        copyLogHere(store::smallLog() ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_RESTART);
    }
    store::committed(path_);
    failures_ = 0;
    lastError_.clear();
    clearPending();
}

bool Prefs::writeInTurn(std::string& error) {
    lastWriteCode_ = SQLITE_OK;
    if (!checkpointer_) return writePending(error);
    std::lock_guard turn(checkpointer_->writeTurn());
    return writePending(error);
}

bool Prefs::makeRoom() {
    int rc = SQLITE_BUSY;
    // The helper may be in the middle of a copy; its turn ends within a few disk syncs.
    for (int attempt = 0; attempt < 50 && (rc & 0xff) == SQLITE_BUSY; ++attempt) {
        rc = copyLogHere(SQLITE_CHECKPOINT_TRUNCATE);
        if ((rc & 0xff) == SQLITE_BUSY) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (rc != SQLITE_OK && rc != lastRoomCode_)
        Log::warn("prefs: no room for a commit to {}, and folding the log into the file failed too ({} [SQLite code {}])",
                  path_.string(), sqlite3_errstr(rc), rc);
    lastRoomCode_ = rc;
    return rc == SQLITE_OK;
}

int Prefs::copyLogHere(int mode) {
    // This connection never syncs on a frame; a copy it makes must, or a power loss right after
    // the log starts over could lose what was copied.
    if (checkpointer_) run(db_, "PRAGMA synchronous=NORMAL");
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
    if (checkpointer_) run(db_, "PRAGMA synchronous=OFF");
    return rc;
}

void Prefs::sync() {
    commit();
    // A commit that failed has already copied the log if room was what it lacked.
    if (!db_ || dirty()) return;
    // The helper thread may be copying the log at this moment; a full checkpoint that waits for
    // it is the only way to return with everything in the file itself.
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < 500 && (rc & 0xff) == SQLITE_BUSY; ++attempt) {
        rc = copyLogHere(SQLITE_CHECKPOINT_FULL);
        if ((rc & 0xff) == SQLITE_BUSY) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (rc != SQLITE_OK) Log::warn("prefs: syncing {} failed ({})", path_.string(), describe(db_, rc));
    else store::committed(path_);
}

void Prefs::persisted(bool ok, const std::string& error) {
    if (ok == !unpersisted_) return;
    unpersisted_ = !ok;
    if (ok) Log::info("prefs: {} is saved again", path_.string());
    else
        Log::error("prefs: store {} cannot be written ({}); the saved progress is loaded but this session will not be "
                   "saved",
                   path_.string(), error);
}

} // namespace eng
