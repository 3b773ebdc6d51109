// configtool: packs config objects from their JSON source form into "configs.bin" and dumps a
// "configs.bin" back to JSON, and writes the schema listing of the registered config types.
//   configtool pack <source.json> <configs.bin>
//   configtool dump <configs.bin> <source.json>
//   configtool schema [<listing.txt>]          (standard output without a file)
//   configtool generate <configs.bin> [<copies>] (one object of every config class, per copy)

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/startup/shared_logic_registration.h"
#include "shared/runtime/reflection_initialization.h"
#include "tools/configtool/config_generator.h"
#include "tools/configtool/config_json.h"
#include "tools/configtool/sample_configs.h"
#include "tools/configtool/schema_listing.h"

namespace {

// The most copies generate makes: each copy is one object of every config class.
constexpr std::int32_t kMaxCopies = 10'000;

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::error_code error;
    // A folder opens as an empty stream: without this check it would read as an empty file.
    if (std::filesystem::is_directory(path, error)) throw std::runtime_error(path + ": is a folder, not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open it (" + std::strerror(errno) + ")");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw std::runtime_error(path + ": cannot read it");
    return bytes;
}

// The copies argument of generate: a whole number from 1 to kMaxCopies.
std::int32_t Copies(std::string_view text) {
    std::int32_t copies = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
    if (error != std::errc() || end != text.data() + text.size() || copies < 1 || copies > kMaxCopies) {
        throw std::runtime_error("the copies of generate are a whole number from 1 to " + std::to_string(kMaxCopies) + ", not \"" +
                                 std::string(text) + "\"");
    }
    return copies;
}

void WriteAll(const std::string& path, const void* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const bool schema = command == "schema" && argc <= 3;
    const bool generate = command == "generate" && (argc == 3 || argc == 4);
    if (!schema && !generate && (argc != 4 || (command != "pack" && command != "dump"))) {
        std::cerr << "usage: configtool pack <source.json> <configs.bin>\n       configtool dump <configs.bin> <source.json>\n"
                     "       configtool schema [<listing.txt>]\n       configtool generate <configs.bin> [<copies>]\n";
        return 2;
    }
    try {
        if (generate) {
            const std::int32_t copies = argc == 4 ? Copies(argv[3]) : 1;
            tamrows::RegisterSharedLogic();
            korv::ReflectionInitialization::Initialize();
            const auto generated = tamrows::tools::GenerateConfigs(copies);
            const auto bytes = tamrows::tools::PackGenerated(generated.roots);
            WriteAll(argv[2], bytes.data(), bytes.size());
            std::cerr << "[ConfigTool] " << generated.objectCount << " objects, " << bytes.size() << " bytes\n";
            return 0;
        }
        if (schema) {
            // Only the game's own libraries: the listing is compared with the checked-in one.
            tamrows::RegisterSharedLogic();
            korv::ReflectionInitialization::Initialize();
            const std::string listing = tamrows::tools::WriteSchemaListing();
            if (argc == 3) {
                WriteAll(argv[2], listing.data(), listing.size());
            } else {
                std::cout << listing;
            }
            return 0;
        }
        // Every config library the tool knows registers here, then one start-up pass.
        tamrows::tools::RegisterSampleConfigs();
        tamrows::RegisterSharedLogic();
        tamrows::client::RegisterTutorialConfigTypes();
        korv::ReflectionInitialization::Initialize();

        const std::vector<std::uint8_t> input = ReadAll(argv[2]);
        if (std::string(argv[1]) == "pack") {
            const auto bytes = tamrows::tools::PackJsonText(
                std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), argv[2]);
            WriteAll(argv[3], bytes.data(), bytes.size());
        } else {
            std::string text;
            try {
                text = boost::json::serialize(tamrows::tools::DumpPacked(input)) + "\n";
            } catch (const std::exception& error) {
                throw std::runtime_error(std::string(argv[2]) + ": not a packed configuration: " + error.what());
            }
            WriteAll(argv[3], text.data(), text.size());
        }
    } catch (const std::exception& error) {
        std::cerr << "[ConfigTool] " << error.what() << "\n";
        return 1;
    }
    return 0;
}
