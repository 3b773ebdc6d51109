// configtool: packs config objects from their JSON source form into "configs.bin" and dumps a
// "configs.bin" back to JSON.
//   configtool pack <source.json> <configs.bin>
//   configtool dump <configs.bin> <source.json>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/localhost/balance/sample_balance.h"
#include "shared/startup/shared_logic_registration.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "tools/configtool/config_json.h"
#include "tools/configtool/sample_configs.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const void* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "pack" && std::string(argv[1]) != "dump")) {
        std::cerr << "usage: configtool pack <source.json> <configs.bin>\n       configtool dump <configs.bin> <source.json>\n";
        return 2;
    }
    try {
        // Every config library the tool knows registers here, then one start-up pass.
        tamrows::tools::RegisterSampleConfigs();
        tamrows::RegisterSharedLogic();
        tamrows::client::RegisterSampleBalanceLibrary();
        korv::ReflectionInitialization::Initialize();

        const std::vector<std::uint8_t> input = ReadAll(argv[2]);
        if (std::string(argv[1]) == "pack") {
            const auto bytes = tamrows::tools::PackJsonText(
                std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), argv[2]);
            WriteAll(argv[3], bytes.data(), bytes.size());
        } else {
            const std::string text = boost::json::serialize(tamrows::tools::DumpPacked(input)) + "\n";
            WriteAll(argv[3], text.data(), text.size());
        }
    } catch (const std::exception& error) {
        std::cerr << "[ConfigTool] " << error.what() << "\n";
        return 1;
    }
    return 0;
}
