/*
 * Gives the tests throwaway files and a server to talk to, all on the local machine. PromoServer
 * starts its child in the constructor and blocks until the first output line reveals the port, so
 * port and base are meaningful once it returns. Stopping the child, by hand or in the destructor,
 * also collects its exit status. When a socket or the child cannot be set up, rawGet and
 * PromoServer keep their defaults, such as status 0 or port 0, so tests have to check these.
 */
#pragma once
// Shared helpers of the network tests: temporary folders, the real promotion server started as
// a child process on a free loopback port, and raw HTTP requests that bypass URL normalising.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Passed to posix_spawn so that the child inherits the environment of the test.
extern char** environ;

namespace nettest {

// Creates missing parent folders and replaces old content. The stream closes on return, so the
// file can be read straight away.
inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    std::filesystem::path path;
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one. The second folder with tag http in process 42 ends in http-42-2.
    // Leftovers under the same name are removed first.
    explicit TempDir(const std::string& tag) {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("sylvark-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // Takes the error code form because an exception leaving a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The promotion server executable, started with --port 0; the port comes from its first line.
class PromoServer {
public:
    explicit PromoServer(const std::filesystem::path& root, std::vector<std::string> extra = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe. The read end belongs to
        // the parent, so the child closes its copy.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{SYLVARK_PROMO_SERVER, "--root", root.string(), "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers refer to the strings in args, so args must not change from here until the
        // spawn. The null pointer ends the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, SYLVARK_PROMO_SERVER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's write end is closed by now, so a child that exits early gives end of file
        // in readPort instead of a 30 s wait.
        out_ = out[0];
        if (pid_ > 0) readPort();
    }
    ~PromoServer() {
        // The read end stays open until the child is gone, since writing to a pipe without a
        // reader would fail in the child.
        stop();
        if (out_ >= 0) ::close(out_);
    }
    // Sends SIGTERM and returns the exit status (-1 if it did not exit normally).
    int stop() {
        // Makes a second call harmless: after an explicit stop the destructor only gets the stored
        // status and signals nothing.
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }
    int port() const { return port_; }
    const std::string& firstLine() const { return line_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/googleAd/IronGame/"; }

private:
    void readPort() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            // Polls in slices of 200 ms so that the 30 s deadline is checked even when the child
            // prints nothing.
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char c = 0;
            // End of file or an error leaves the port at 0.
            if (::read(out_, &c, 1) != 1) return;
            if (c == '\n') break;
            line_ += c;
        }
        const std::string prefix = "listening on 127.0.0.1:";
        if (line_.rfind(prefix, 0) == 0) port_ = std::stoi(line_.substr(prefix.size()));
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    int exitCode_ = -1;
    std::string line_;
};

struct RawResponse {
    int status = 0;
    std::string body;
};

// One request line sent exactly as given (no client-side cleaning of "..").
inline RawResponse rawGet(int port, const std::string& target) {
    RawResponse r;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return r;
    // Limits each receive to 10 s, so a silent server ends the loop below instead of hanging the
    // test.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return r;
    }
    // Asks the server to close the connection afterwards, because the loop reads until the stream
    // ends and ignores any length header.
    const std::string req = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
    std::string all;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        all.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // In "HTTP/1.1 404 Not Found" the three digits start at index 9. Anything else leaves status
    // 0.
    if (all.rfind("HTTP/1.", 0) == 0 && all.size() > 12) r.status = std::stoi(all.substr(9, 3));
    const auto split = all.find("\r\n\r\n");
    if (split != std::string::npos) r.body = all.substr(split + 4);
    return r;
}

// A loopback port with nothing listening on it (bound once, then released).
inline int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port was chosen by bind, as the struct asked for 0, and comes back in network byte
    // order. listen was never called on it.
    return ntohs(addr.sin_port);
}

} // namespace nettest
