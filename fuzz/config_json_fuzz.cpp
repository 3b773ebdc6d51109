// Feeds arbitrary text to the config tool's source reader with the game's config classes. Every
// input must pack or fail with std::invalid_argument (a syntax error or a document that does not
// fit its types); what packs must dump and pack again to the same bytes. Crashes, leaks, undefined
// behaviour and a round trip that changes the bytes are bugs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"
#include "tools/configtool/config_json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tamrows::RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> packed;
    try {
        packed = tamrows::tools::PackJsonText(text, "fuzz.json");
    } catch (const std::invalid_argument&) {
        return 0;
    }
    // A document the reader accepted is a valid configuration: it loads, and its dump is read back
    // to the very same bytes.
    if (tamrows::tools::PackJson(tamrows::tools::DumpPacked(packed)) != packed) std::abort();
    return 0;
}
