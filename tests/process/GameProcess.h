#pragma once
// Starts the shipped game as a separate process and reads its store from the outside.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace proctest {

struct GameRun {
    int exitCode = -1;  // 128 + signal when killed
    std::string output; // stdout and stderr together
};

class GameProcess {
public:
    // Starts the game with ARGS (and ENV entries "NAME=value" added to this process's own);
    // its output goes to a file read by finish().
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& outputFile,
                const std::vector<std::string>& env = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // Sends SIG, waits for the end.
    GameRun kill(int sig);
    // Waits for the end (at most TIMEOUT seconds, then SIGKILL).
    GameRun finish(double timeoutSeconds = 120.0);

private:
    GameRun collect(int status);
    pid_t pid_ = -1;
    std::filesystem::path outputFile_;
};

// Runs the game to its end.
GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& scratch, double timeoutSeconds = 120.0,
              const std::vector<std::string>& env = {});

// Every key of a store file, read as another program would (while the game may still be
// writing it); nothing when it cannot be read.
std::optional<std::map<std::string, std::string>> readStore(const std::filesystem::path& file);

// A content folder under `into` like `shipped` (links to its files and folders) with the data
// asset `asset` left out; returns where that asset belongs, for a test to put a bad one there.
std::filesystem::path contentWithout(const std::filesystem::path& shipped, const std::filesystem::path& into,
                                     const std::string& asset);

// A replay: PLAY clicked at frame 10, then from frame 30 the stick points (x, y) until STOP, and
// the hero stands until END.
std::string walkReplay(float x, float y, int stop, int end);

} // namespace proctest
