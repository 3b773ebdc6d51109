#include "tools/soak/route_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shared/economy/inventory.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::soak {
namespace {

// Bodies every route gets: an empty document, one with a field of a common name and the wrong
// kind, and bytes that are no document at all.
const std::vector<korv::Bytes> kBodies = {
    {5, 0, 0, 0, 0},
    {17, 0, 0, 0, 0x02, 'i', 'd', 0, 4, 0, 0, 0, 'x', 'y', 'z', 0, 0},
    {0xff, 0x01, 0x02},
};

TEST(RouteProbeTest, EveryRouteAgreesOnBothProfilesForOddBodiesFromAPlayedProfile) {
    RouteProbe probe;
    ASSERT_GT(probe.routes().size(), 50u);
    // The probes start from the profile a soak run played, not from a fresh login.
    Inventory played;
    ASSERT_NE(probe.start()["Inventory"], nullptr);
    korv::Serialization::Deserialize(*probe.start()["Inventory"], played);
    EXPECT_GT(played.level, 1);
    EXPECT_NE(probe.start()["Expedition"], nullptr);
    for (std::size_t route = 0; route < probe.routes().size(); ++route) {
        for (const korv::Bytes& body : kBodies) {
            if (const auto difference = probe.Probe(route, body)) ADD_FAILURE() << *difference;
        }
    }
}

}  // namespace
}  // namespace tamrows::soak
