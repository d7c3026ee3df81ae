// A second process for the store tests: reads, writes, or keeps committing until it is killed.
//   prefs_helper dump FILE                      prints key=value lines; exits 7 when the store
//                                               was read but cannot be saved to
// Run as root, it first drops to the unprivileged user "nobody" when PREFS_HELPER_UNPRIVILEGED
// is set, so file permissions apply to it.
//   prefs_helper set FILE int|text KEY VALUE... commits, then exits without closing
//   prefs_helper count FILE KEY                 commits KEY+1 (and KEY_text) forever, printing
//                                               each value after its commit returned
#include "engine/prefs/Prefs.h"

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void say(const std::string& line) {
    std::string out = line + "\n";
    // One write per line: a pipe write this small is atomic, so the reader never sees half a value.
    if (::write(STDOUT_FILENO, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::_Exit(4);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    if (std::getenv("PREFS_HELPER_UNPRIVILEGED") && geteuid() == 0) {
        const gid_t none[] = {65534};
        if (setgroups(1, none) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 8;
    }
    std::string mode = argv[1];
    eng::Prefs prefs;
    const bool saving = prefs.open(argv[2]);

    if (mode == "dump") {
        for (const auto& [key, value] : prefs.all()) say(key + "=" + value);
        return saving ? 0 : 7;
    }
    if (!saving) return 3;
    if (mode == "set") {
        for (int i = 3; i + 2 < argc; i += 3) {
            std::string kind = argv[i];
            if (kind == "int") prefs.setInt(argv[i + 1], std::atoi(argv[i + 2]));
            else prefs.setString(argv[i + 1], argv[i + 2]);
        }
        prefs.commit();
        std::_Exit(prefs.dirty() ? 5 : 0);  // no close: only the commit may carry the values
    }
    if (mode == "count" && argc == 4) {
        std::string key = argv[3];
        std::string textKey = key + "_text";
        // Ends when the reader goes away: the next write raises SIGPIPE.
        for (int n = prefs.getInt(key) + 1;; ++n) {
            prefs.setInt(key, n);
            prefs.setString(textKey, "n" + std::to_string(n));
            prefs.commit();
            if (prefs.dirty()) return 6;
            say(std::to_string(n));
        }
    }
    return 2;
}
