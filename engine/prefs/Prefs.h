#pragma once
// The saved-progress store: integers and texts under text keys, kept in one SQLite file.
//
// Reads and writes go to an in-memory map, so a write is visible to the next read at once.
// Changed keys are remembered and commit() writes them all in one transaction; the engine
// commits at the end of every frame that changed something, and on pause and quit. The file
// uses a write-ahead log, so a process killed at any moment loses nothing that was committed
// and never leaves a half-written transaction behind.
//
// Main thread only. The one helper thread (copying the log back into the file and syncing the
// disk, so no frame waits for it) has its own connection and shares nothing with the store but
// a wake-up flag.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Prefs {
public:
    // The current run's store (see eng::Runtime).
    static Prefs& instance();

    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (creating if needed) one SQLite file and loads it. A damaged file, or one written by
    // a newer version or another program, is moved aside untouched (renamed next to it with a
    // timestamp suffix), the log names both paths, and a fresh store is used. A file that can be
    // read but not written (read-only, or in a read-only folder) is loaded and left alone.
    // Returns false when nothing will be saved: no file could be written, or the path is not a
    // regular file; the store then keeps working in memory with whatever it could read.
    bool open(const std::filesystem::path& file);
    // Commits and closes; the store is empty afterwards.
    void close();
    bool isOpen() const;
    const std::filesystem::path& path() const { return path_; }

    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    // A key holds one integer or one text; setting the other kind replaces it.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes everything changed since the last commit in one transaction. A failed write is
    // logged with the SQLite error and kept pending, so the next commit tries again.
    void commit();
    // Something waits to be committed.
    bool dirty() const;
    // Commits, then copies the log into the file and syncs the disk, so the values survive a
    // power loss too, not only the process ending (on pause; close does the same). Costs a
    // disk sync, so not for every frame.
    void sync();

    // Where the platform keeps a copy beyond the file (the browser's IndexedDB), the outcome of
    // each copy. A failed one (quota, storage refused) is reported like a store that cannot be
    // written: this session will not be saved, until a later copy succeeds.
    void persisted(bool ok, const std::string& error);

    // Every key with its value as text, sorted by key.
    std::vector<std::pair<std::string, std::string>> all() const;

    // The schema this build reads and writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;

private:
    enum class Kind : unsigned char { Int, Text, Deleted };
    struct Entry {
        Kind kind = Kind::Deleted;
        bool pending = false;
        int intValue = 0;
        std::string text;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    class Checkpointer;
    // Unwritable: cannot be opened for writing, though it may still be read; Unusable: damaged,
    // newer or foreign, and may be moved aside.
    enum class OpenResult { Ok, Busy, Unwritable, Unusable };
    static int onWalCommit(void* self, sqlite3* db, const char* name, int frames);
    Entry& touch(std::string_view key);
    OpenResult openConnection(std::string& reason, bool load, bool readOnly);
    int loadEntries(std::string& reason);
    bool moveAside(const std::string& reason);
    bool reopenAfterLoss();
    bool writePending(std::string& error);
    void markAllPending();
    void clearPending();
    void finalizeStatements();
    void closeConnection();
    void reportFailure(const std::string& error);
    int copyLogHere(int mode);  // a checkpoint on this thread, syncing
    bool writeInTurn(std::string& error);  // writePending, in turn with the helper's copy
    bool makeRoom();            // folds the log into the file and cuts it to nothing

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commitStmt_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;

    std::unique_ptr<Checkpointer> checkpointer_;
    int nextCheckpointAt_ = 0;
    bool copyDue_ = false;  // the log is to be copied on this thread after the commit

    std::filesystem::path path_;
    // The file was lost while the game ran (removed, replaced, or could not be re-made);
    // commit keeps trying to write a new one.
    bool fileLost_ = false;
    Map entries_;
    // Entries changed since the last commit, in the order they were first changed. Map nodes
    // never move, and deleted keys stay as tombstones until committed, so the pointers hold.
    std::vector<Map::value_type*> pending_;
    bool clearAll_ = false;
    long failures_ = 0;
    int lastWriteCode_ = 0;  // extended SQLite code of the last failed write
    int lastRoomCode_ = 0;
    std::string lastError_;
    bool unpersisted_ = false;  // the platform's last copy failed
};

} // namespace eng
