/*
 * Starts xdg-open as a child process and remembers its pid until the child has been waited for.
 * Launching returns at once, so success means only that the process started, not that a page
 * opened. The reaping call has to be repeated from time to time, or exited children remain as
 * zombies.
 */
#include "engine/net/UrlLauncher.h"

#include "engine/core/Log.h"
#include "engine/net/OpenUrl.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace eng {
namespace {

// Opener processes started and not reaped yet.
std::vector<pid_t>& children() {
    static std::vector<pid_t> c;
    return c;
}

} // namespace

bool launchUrl(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string prog = "xdg-open";
    // The argument list is the program name, the address as one unsplit argument, and the null
    // that ends it.
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number instead of setting errno, so rc is what gets
        // translated.
        Log::error("could not start xdg-open: {}", std::strerror(rc));
        return false;
    }
    children().push_back(pid);
    return true;
}

void reapUrlOpeners() {
    auto& running = children();
    running.erase(std::remove_if(running.begin(), running.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t r = waitpid(pid, &status, WNOHANG);
                                      // A child still running gives 0 and stays listed. ECHILD
                                      // means there is no such child left to wait for, so its
                                      // entry is dropped rather than kept forever.
                                      return r == pid || (r < 0 && errno == ECHILD);
                                  }),
                   running.end());
}

std::size_t runningUrlOpeners() { return children().size(); }

} // namespace eng
