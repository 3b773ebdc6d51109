// Loads the bytes as the preferences file of a fresh folder. The load must give a set of values or
// the logged fallback (an empty set, the file moved aside), never a crash; a save after the load
// must write a file that loads, without a logged error, to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"

namespace {

using engine::platform::Preferences;

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "preferences_fuzz_XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

int errors = 0;
const engine::core::Subscription listener = engine::core::Log::Listen(
    [](engine::core::LogType type, const std::string&, const std::string&) {
        if (type == engine::core::LogType::Error) ++errors;
    });

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/" + Preferences::kFileName;
    std::filesystem::remove(path + ".bad");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    errors = 0;
    Preferences loaded(Folder());
    const bool fallback = errors > 0;
    if (fallback != std::filesystem::exists(path + ".bad")) std::abort();
    loaded.MarkChanged();
    if (!loaded.Save()) std::abort();
    errors = 0;
    Preferences again(Folder());
    if (errors != 0 || again.Keys() != loaded.Keys()) std::abort();
    for (const std::string& key : loaded.Keys()) {
        if (loaded.Get(key) != again.Get(key)) std::abort();
    }
    if (fallback && !loaded.Keys().empty()) std::abort();
    return 0;
}
