// Arbitrary BSON bodies to every registered route on the client and the server profile from one
// state: both must fail with the same error type and message or succeed with equal body and patch
// bytes. The first two bytes choose the route (modulo the number of routes), the rest is the body.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tools/soak/route_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tamrows::soak::RouteProbe probe;
    if (size < 2) return 0;
    const std::size_t route = static_cast<std::size_t>(data[0]) << 8 | data[1];
    const korv::Bytes body(data + 2, data + size);
    if (const auto difference = probe.Probe(route, body)) {
        std::fprintf(stderr, "%s\n", difference->c_str());
        std::abort();
    }
    return 0;
}
