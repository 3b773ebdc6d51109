// tamrows_client: the game client, headless on virtual time or in a window.
//   tamrows_client (--headless | --window [--screenshot FILE]) [--local] [--package DIR] [--run-folder DIR] [--frames N] [--seed N]
//                  [--dump-frame N] [--screen WxH] [--verbose]

#include <iostream>
#include <string_view>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/client_options.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const tamrows::client::ClientCommandLine line = tamrows::client::ParseClientCommandLine(arguments);
    if (!line.error.empty()) {
        std::cerr << "[Client] " << line.error << "\n" << tamrows::client::ClientUsage();
        return 2;
    }
    if (line.options.help) {
        std::cout << tamrows::client::ClientUsage();
        return 0;
    }
    return tamrows::client::ClientApp::Run(line.options).exitCode;
}
