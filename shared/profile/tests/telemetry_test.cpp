/*
 * Follows telemetry events from the builder to the records the world receives. The builders take
 * no profile, so Send depends on two pieces of process-wide state: the context set by the fixture
 * and the current profile opened by Server. The tests cover the filled fields, the effect of a
 * missing context or profile, and the parameters shared between copies.
 */
#include "shared/profile/telemetry.h"

#include <gtest/gtest.h>

#include "shared/framework/core/system_errors.h"
#include "shared/profile/server_telemetry_context.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows {
namespace {

using testing::StatisticsWorld;

class TelemetryTest : public ::testing::Test {
protected:
    // The world is constructed before SetUp and destroyed after TearDown, so the context is in
    // place only while the world exists.
    void SetUp() override { Telemetry::SetContext(std::make_shared<ServerTelemetryContext>()); }
    void TearDown() override { Telemetry::SetContext(nullptr); }
    StatisticsWorld world;
};

TEST_F(TelemetryTest, ServerEventsBecomeRecordsOfTheCurrentProfile) {
    world.Server();
    Telemetry::MetaEventBuilder("serverSession").Send();
    Telemetry::EventBuilder("auth").P("country", std::string("DE")).P("attempt", 2).Send();
    ASSERT_EQ(world.telemetry->received.size(), 2u);

    const auto& meta = *world.telemetry->received[0];
    EXPECT_EQ(meta.DataSource, "meta");
    EXPECT_EQ(meta.EventName, "serverSession");
    // An event without parameters still carries a parameter object, which is empty and not null.
    auto* detail = dynamic_cast<const TelemetryParameters*>(meta.EventDetail.get());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Count(), 0u);
    EXPECT_EQ(meta.PlayerId, "player-1");
    EXPECT_EQ(meta.ServerVersion, korv::BuildVersion::fullVersion);
    // The default status has no session information, so the client and session fields stay unset.
    EXPECT_FALSE(meta.ClientVersion);
    EXPECT_FALSE(meta.ClientSessionId);
    EXPECT_FALSE(meta.ServerSessionId);
    EXPECT_EQ(meta.PlayerDetail, nullptr);
    EXPECT_GT(meta.Timestamp, 0);

    const auto& auth = *world.telemetry->received[1];
    EXPECT_EQ(auth.DataSource, "shared_logic");
    EXPECT_NE(auth.Uuid, meta.Uuid);
    auto* parameters = dynamic_cast<const TelemetryParameters*>(auth.EventDetail.get());
    ASSERT_NE(parameters, nullptr);
    // Parameters are printed in the order they were added, with strings unquoted.
    EXPECT_EQ(parameters->ToString(), "{country: DE, attempt: 2}");
}

TEST_F(TelemetryTest, SessionInformationFillsTheClientFields) {
    auto& profile = world.Server();
    auto session = std::make_shared<Status::SessionInfo>();
    session->clientVersion = "2.0";
    session->clientSessionId = korv::Guid::NewGuid();
    session->serverSessionId = korv::Guid::NewGuid();
    // The session is set on the live module after the profile was opened, so the record has to
    // pick it up when the event is sent.
    profile.GetModule<Status>(true).sessionInfo = session;
    Telemetry::EventBuilder("auth").Send();
    ASSERT_EQ(world.telemetry->received.size(), 1u);
    const auto& record = *world.telemetry->received[0];
    EXPECT_EQ(record.ClientVersion, "2.0");
    EXPECT_EQ(record.ClientSessionId, session->clientSessionId);
    EXPECT_EQ(record.ServerSessionId, session->serverSessionId);
}

// Each of the two sends lacks just one requirement: the first has a context but no server profile,
// the second a profile but no context.
TEST_F(TelemetryTest, EventsWithoutAServerProfileOrContextAreDropped) {
    korv::Profile::SetCurrent(nullptr);
    Telemetry::EventBuilder("auth").Send();
    world.Server();
    Telemetry::SetContext(nullptr);
    Telemetry::MetaEventBuilder("serverSession").Send();
    EXPECT_TRUE(world.telemetry->received.empty());
    // A default-constructed event is treated differently: sending it throws, where the builder's
    // events above are silently dropped.
    EXPECT_THROW(TelemetryEvent().Send(), korv::InvalidOperationException);
}

// P can be called on const events because it changes the shared dictionary and not the event.
// "bank" replaces "shop" in its first position, and the enum value is printed as the number 2.
TEST_F(TelemetryTest, CopiesShareOneParameterDictionary) {
    const TelemetryEvent event = Telemetry::EventBuilder("ads");
    const TelemetryEvent copy = event;
    copy.P("placement", "shop").P("kind", PlatformStore::Amazon);
    event.P("placement", "bank");
    EXPECT_EQ(event.parameters->ToString(), "{placement: bank, kind: 2}");
}

}  // namespace
}  // namespace tamrows
