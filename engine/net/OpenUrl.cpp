/*
 * Checks a web address and hands it to xdg-open in a child process. openUrl() first clears away
 * exited children, refuses whatever isOpenableUrl() rejects, and then calls the test opener if one
 * is set or spawns the real one. The pids of spawned openers stay in the shared state until
 * reapUrlOpeners() has collected them, so that exited children do not remain as zombies.
 */
#include "engine/net/OpenUrl.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace eng {
namespace {

struct OpenerState {
    UrlOpener testOpener;
    std::vector<pid_t> children;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

// The prefix must be given in lower case, because only the characters of s are folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// The refused text goes to the log with control characters made visible.
std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            // A newline, 0x0a, comes out as \x0a: its high half 0 and low half 10 pick the two
            // digits.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (s.size() > 200) out += "...";
    return out;
}

bool spawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        Log::error("could not start xdg-open: {}", std::strerror(rc));
        return false;
    }
    state().children.push_back(pid);
    return true;
}

} // namespace

bool isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // The text after the scheme has to begin with a host. A third slash there leaves a rest that
    // starts with a slash, so the address is refused.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    if (url.size() > 8192) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes above 0x7f pass. Without the cast they could be negative and would count as
        // control characters.
        return c <= 0x20 || c == 0x7f;
    });
}

bool openUrl(const std::string& url) {
    reapUrlOpeners();
    if (!isOpenableUrl(url)) {
        Log::warn("refused to open \"{}\": only http and https addresses are opened", printable(url));
        return false;
    }
    auto& s = state();
    if (s.testOpener) return s.testOpener(url);
    return spawnXdgOpen(url);
}

void setUrlOpenerForTest(UrlOpener opener) { state().testOpener = std::move(opener); }

void reapUrlOpeners() {
    auto& children = state().children;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t r = waitpid(pid, &status, WNOHANG);
                                      // WNOHANG makes waitpid return 0 for a child that is still
                                      // running, and that one stays listed. ECHILD means there is
                                      // no such child left to wait for, so its pid is dropped
                                      // instead of being asked about forever.
                                      return r == pid || (r < 0 && errno == ECHILD);
                                  }),
                   children.end());
}

std::size_t runningUrlOpeners() { return state().children.size(); }

} // namespace eng
