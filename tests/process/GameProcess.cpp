/*
 * Runs the game as a child process and prepares or reads the files around it. The constructor
 * spawns the child with its output sent to a file; finish() polls for its end and kill() forces
 * it, and both hand the wait status to collect(), which reads that file and forgets the pid. After
 * that, further calls return a default GameRun. The free functions read the SQLite store, write a
 * replay and build a content folder out of links.
 */
#include "tests/process/GameProcess.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace proctest {

GameProcess::GameProcess(const std::vector<std::string>& args, const fs::path& outputFile,
                         const std::vector<std::string>& env)
    : outputFile_(outputFile) {
    std::string exe = SYLVARK_GAME_PATH;
    // posix_spawn wants mutable, null-terminated pointer arrays. The copies own the characters and
    // must stay unchanged until the spawn call has returned.
    std::vector<std::string> copy = args;
    std::vector<char*> argv{exe.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order, so stdout must already point to the file here; otherwise stderr
    // would go to the parent's stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        // Names are compared with their "=" included, so "PATH=" does not match an entry such as
        // "PATHS=x". An inherited entry that the caller sets again is left out, which leaves one
        // value for the name.
        std::string_view entry(*e);
        bool replaced = false;
        for (const auto& mine : envCopy)
            replaced |= entry.substr(0, entry.find('=') + 1) == std::string_view(mine).substr(0, mine.find('=') + 1);
        if (!replaced) envp.push_back(*e);
    }
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    // A failed spawn leaves the pid unspecified, so it is set back to -1 for started() and the
    // guards in kill() and finish().
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

// A test that leaves early on a failed assertion still ends and reaps its child here.
GameProcess::~GameProcess() {
    if (pid_ > 0) kill(SIGKILL);
}

GameRun GameProcess::collect(int status) {
    // Once reaped, the number may be given to another process, so it must not be signalled or
    // waited for again.
    pid_ = -1;
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outputFile_);
    std::stringstream ss;
    ss << in.rdbuf();
    run.output = ss.str();
    return run;
}

// A child that has ended but was not yet waited for still holds its pid; the signal then changes
// nothing and its own exit code is reported.
GameRun GameProcess::kill(int sig) {
    if (pid_ <= 0) return {};
    ::kill(pid_, sig);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    return collect(status);
}

GameRun GameProcess::finish(double timeoutSeconds) {
    if (pid_ <= 0) return {};
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, which leads on to the deadline check and a 5 ms
        // sleep. A timeout normally shows up as 128 + 9 = 137.
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) return collect(status);
        if (r < 0 && errno != EINTR) return {};
        if (std::chrono::steady_clock::now() > until) return kill(SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

GameRun runGame(const std::vector<std::string>& args, const fs::path& scratch, double timeoutSeconds,
               const std::vector<std::string>& env) {
    GameProcess game(args, scratch / "game-output.txt", env);
    return game.finish(timeoutSeconds);
}

std::optional<std::map<std::string, std::string>> readStore(const fs::path& file) {
    sqlite3* db = nullptr;
    std::map<std::string, std::string> out;
    // Read-write, as the game's next launch opens it: after a kill the log's index may need
    // rebuilding, which a read-only connection cannot do. The values are not changed.
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        // The running game may hold a lock; SQLite retries for up to 2 s before reporting busy.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT key, coalesce(int_value, text_value) FROM prefs", -1, &stmt, nullptr) ==
             SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(stmt, 0);
            const unsigned char* v = sqlite3_column_text(stmt, 1);
            // SQLite turns an integer column into text, so 2 arrives as "2", and a null becomes an
            // empty string. The characters are copied because the next step invalidates the
            // pointers.
            out[k ? reinterpret_cast<const char*>(k) : ""] = v ? reinterpret_cast<const char*>(v) : "";
        }
        // A loop stopped by an error gives no result at all instead of a partial map.
        ok = ok && rc == SQLITE_DONE;
        sqlite3_finalize(stmt);
    }
    // A failed open can still leave a handle to release, so this runs on both paths; a null handle
    // is ignored.
    sqlite3_close_v2(db);
    if (!ok) return std::nullopt;
    return out;
}

std::string walkReplay(float x, float y, int stop, int end) {
    std::ostringstream r;
    // y counts up from the bottom edge: the centre is at 360, and 120 px below it gives the 240 of
    // the click.
    r << "SYLVARK-REPLAY 1\nseed 1\nfps 60\nscreen 1280 720\n1 dt 0.016666668\n";
    // PLAY first (the title screen holds the hero): the button sits 120 px below the centre.
    r << "10 down 0 0 640 240\n11 up 0 0 640 240\n";
    // The lines are in frame order only when 30 < stop < end.
    r << "30 stick " << x << " " << y << "\n" << stop << " stick 0 0\nend " << end << "\n";
    return r.str();
}

fs::path contentWithout(const fs::path& shipped, const fs::path& into, const std::string& asset) {
    const fs::path assets = into / "Sylvark" / "DataAssets";
    fs::create_directories(assets);
    // Folders on the way to the asset are real and everything beside them is a link. If "Sylvark"
    // were linked too, a file put at the returned path would land in the shipped content. Link
    // targets are stored as given, so a relative `shipped` would be resolved from the link's own
    // folder.
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "Sylvark") fs::create_directory_symlink(e.path(), into / e.path().filename());
    for (const auto& e : fs::directory_iterator(shipped / "Sylvark"))
        if (e.path().filename() != "DataAssets") fs::create_directory_symlink(e.path(), into / "Sylvark" / e.path().filename());
    for (const auto& e : fs::directory_iterator(shipped / "Sylvark" / "DataAssets"))
        if (e.path().filename() != asset) fs::create_symlink(e.path(), assets / e.path().filename());
    return assets / asset;
}

} // namespace proctest
