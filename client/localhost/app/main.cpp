// tamrows_local: plays a scripted session against the in-process local server on the shipped
// sample content and prints each answer and the profile after it as JSON.
//   tamrows_local [--content DIR] [--profiles DIR] [--player ID]

#include <iostream>
#include <string>

#include "client/localhost/local_host.h"

namespace {

constexpr const char* kUsage =
    "usage: tamrows_local [--content DIR] [--profiles DIR] [--player ID]\n"
    "  --content DIR   the folder holding configs.bin (default: the shipped content/ folder)\n"
    "  --profiles DIR  the folder of the profile files (default: ./profiles)\n"
    "  --player ID     the device id the player logs in with (default: local-player)\n";

}  // namespace

int main(int argc, char** argv) {
    tamrows::client::LocalHostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc || (argument != "--content" && argument != "--profiles" && argument != "--player")) {
            std::cerr << "[LocalHost] Unknown or incomplete option \"" << argument << "\"\n" << kUsage;
            return 2;
        }
        const std::string value = argv[++i];
        if (argument == "--content") options.contentDirectory = value;
        else if (argument == "--profiles") options.profilesDirectory = value;
        else options.playerId = value;
    }
    try {
        tamrows::client::LocalHost::Run(options, std::cout);
    } catch (const std::exception& error) {
        const std::string message = error.what();
        std::cerr << (message.rfind("[LocalHost] ", 0) == 0 ? "" : "[LocalHost] ") << message << "\n";
        return 1;
    }
    return 0;
}
