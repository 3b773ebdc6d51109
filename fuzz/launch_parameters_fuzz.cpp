// Feeds arbitrary bytes to the launch parameters' reader: only the content error comes out, and
// whatever is read, the sign-in platform is one of its named values or 0.
#include <cstdint>
#include <string_view>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "client/startup/launch_parameters.h"
#include "engine/content/content_error.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const tamrows::client::LaunchParameters parameters = tamrows::client::LaunchParameters::FromJson(bytes);
        bool known = static_cast<int>(parameters.tokenType) == 0;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<tamrows::AuthPlatform>>(
            [&](auto e) { known = known || parameters.tokenType == e.value; });
        Check(known);
    } catch (const engine::content::ContentError&) {
    }
    return 0;
}
