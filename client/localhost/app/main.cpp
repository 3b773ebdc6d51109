// tamrows_local: plays a scripted session against the in-process local server on the shipped
// sample content and prints each answer and the profile after it as JSON.
//   tamrows_local [--content DIR] [--profiles DIR] [--player ID] [--verbose]

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "client/localhost/command_line.h"
#include "client/localhost/local_host.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const tamrows::client::CommandLine line = tamrows::client::ParseCommandLine(arguments);
    if (!line.error.empty()) {
        std::cerr << "[LocalHost] " << line.error << "\n" << tamrows::client::Usage(line.options);
        return 2;
    }
    if (line.help) {
        std::cout << tamrows::client::Usage(line.options);
        return 0;
    }
    try {
        tamrows::client::LocalHost::Run(line.options, std::cout);
    } catch (const std::exception& error) {
        const std::string message = error.what();
        std::cerr << (message.rfind("[LocalHost] ", 0) == 0 ? "" : "[LocalHost] ") << message << "\n";
        return 1;
    }
    return 0;
}
