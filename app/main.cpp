/*
 * Turns the command line into options and hands them to the runner, mapping a std::exception
 * thrown there to exit code 1.
 */
#include "app/Options.h"
#include "app/Runner.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    app::Options options;
    // A returned code means there is nothing to run, so it becomes the exit code directly.
    if (auto code = app::parseOptions(argc, argv, options)) return *code;
    try {
        return app::Runner(std::move(options)).run();
    } catch (const std::exception& e) {
        std::cerr << "sylvark: " << e.what() << "\n";
        return 1;
    }
}
