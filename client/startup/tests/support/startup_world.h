#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/connection.h"
#include "client/startup/initialization.h"
#include "client/startup/tests/support/recording_services.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "client/kernel/tests/support/telemetry_fixture.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client::testing {

// The whole start-up on fakes: recording start-up services, a recording transport per connection
// that answers the login with the counter profile and accepts every other request, temporary data
// folders, a fresh bundle facade and telemetry whose queue the test reads. Every static of the
// start-up is put back before and after each test.
class StartupWorld : public ClientTelemetryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pre-initialisation, the first sequence and enough frames for it to finish.
    korv::Task<void> StartUp();
    // Runs frame steps (each drains the main-thread queue first).
    void Frames(int count = 5);
    // The funnel stages sent so far, in order.
    std::vector<std::int32_t> FunnelStages() const;
    // The requests of a method sent over every transport so far.
    std::vector<std::shared_ptr<korv::SharedMessage>> SentWithMethod(const std::string& method) const;
    // The dialogs shown so far as "kind: header / text / confirm".
    std::vector<std::string> DialogLines() const;

    std::shared_ptr<TempFolders> folders = std::make_shared<TempFolders>();
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    std::vector<std::shared_ptr<RecordingTransport>> transports;
    // What the next transports report and answer.
    std::optional<std::string> dataHash = std::string("data-1");
    AuthResponseData loginAnswer;
    Status loginStatus;
};

}  // namespace tamrows::client::testing
