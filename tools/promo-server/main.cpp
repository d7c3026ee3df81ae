// sylvark-promo-server: serves the game-info record and the promotion animations.
#include "tools/common/ParseCli.h"
#include "tools/promo-server/PromoServer.h"

#include <CLI/CLI.hpp>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
    CLI::App app{"Sylvark promotion server: GET /googleAd/IronGame/IronGame.php?gamename=NAME and the GIF files",
                 "sylvark-promo-server"};
    std::string root;
    std::string host = "127.0.0.1";
    int port = 8080;
    app.add_option("--root", root, "folder with records/NAME.json and gifs/")->required()->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "TCP port; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--host", host, "address to listen on (loopback unless told otherwise)");
    std::vector<std::string> origins;
    app.add_option("--allow-origin", origins, "a web page's origin (http://host:port) that may read the answers (repeatable)")
        ->check(CLI::Validator(
            [](std::string& s) { return promo::isOrigin(s) ? std::string() : "not an origin (http[s]://host[:port]): " + s; },
            "ORIGIN"));
    if (auto code = tools::parseCli(app, argc, argv)) return *code;

    // Termination signals are taken by one thread with sigwait, so stop() never runs inside a
    // signal handler; the mask is set before httplib starts its worker threads.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    promo::applyLimits(server);
    promo::addRoutes(server, root);
    if (!origins.empty()) promo::allowOrigins(server, origins);
    // Clients fetch once per launch; short keep-alive lets the server stop within a second.
    server.set_keep_alive_timeout(1);
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });

    int bound = port;
    if (port == 0) {
        bound = server.bind_to_any_port(host);
    } else if (!server.bind_to_port(host, port)) {
        bound = -1;
    }
    if (bound < 0) {
        std::cerr << "sylvark-promo-server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    if (host != "127.0.0.1" && host != "localhost" && host != "::1") {
        std::cerr << "sylvark-promo-server: listening on a non-loopback address (" << host << ")\n";
    }
    std::cout << "listening on " << host << ":" << bound << std::endl;

    std::atomic<bool> finished{false};
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        // A signal right after start-up must not be lost before the accept loop runs.
        while (!server.is_running() && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.stop();
    });
    const bool clean = server.listen_after_bind();
    finished = true;
    if (!clean) std::cerr << "sylvark-promo-server: server stopped with an error\n";
    // Wakes the waiter if the server ended on its own.
    kill(getpid(), SIGTERM);
    waiter.join();
    return clean ? 0 : 1;
}
