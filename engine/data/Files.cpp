/*
 * Reads a regular file into memory up to a byte limit, and replaces a file by filling a temporary
 * one beside it and renaming that over the target. Both report failure as false with an error
 * text. The writer goes through write, mode, flush, close and rename in that order: the first
 * failure skips the later steps except the close, and the temporary file is then removed.
 */
#include "engine/data/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

// Reads errno, so it has to run right after the failed call, before another call can change it.
std::string errnoText(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write() may take fewer bytes than asked: if 4 of 10 are taken, the next pass starts 4 bytes
    // on with 6 left.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The mask can only be read by setting it, so the old one is put back at once. A mask of 022 gives
// 0666 & ~022 = 0644.
mode_t defaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool readWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // A pipe or a device would block the open or the first read for good: the type is checked
    // first, and the open never waits, in case the file is swapped in between.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Tested before the append, so out never grows past maxBytes; a file of exactly maxBytes
        // passes.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal + std::string chain here.
    std::string name = ".";
    name += file.filename().string();
    name += ".tmp-XXXXXX";
    std::string tmpl = (dir / name).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        error = errnoText("cannot create a temporary file in", dir);
        return false;
    }
    const std::filesystem::path tmp = tmpl;
    bool ok = writeAll(fd, bytes);
    if (!ok) error = errnoText("cannot write", tmp);
    // mkstemp() makes the file accessible to its owner only, and the rename would carry that mode
    // over to the target.
    if (ok && ::fchmod(fd, defaultFileMode()) != 0) {
        ok = false;
        error = errnoText("cannot set the mode of", tmp);
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errnoText("cannot flush", tmp);
    }
    // Closes in either case, but a close error counts only if nothing failed before, which keeps
    // the first error text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errnoText("cannot close", tmp);
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errnoText("cannot replace", file);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its directory.
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace eng
