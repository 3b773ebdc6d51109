/*
 * Drives start-up through the terms-of-service step and checks when the terms appear, what
 * declining leads to and which version is reported as accepted. The terms open when the version in
 * the login status differs from the one in the global configs, which is 3 here. The recording
 * services answer the dialogs from scripted queues and log each call, and the tests compare that
 * log in order. Batch mode and a partner build that cannot start are checked as well.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/startup/initialization.h"
#include "client/startup/tests/support/startup_world.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/runtime/build_version.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client::testing {
namespace {

constexpr const char* kDeclineBox =
    "box: Warning / Нужно согласиться с политикой конфиденциальности и правилами использования чтобы играть / Accept / Decline";

class PreLoadScreensTest : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        global = std::make_shared<configs::GlobalConfigs>();
        global->tosVersion = 3;
        global->Init();
    }
    void TearDown() override {
        global.reset();
        StartupWorld::TearDown();
    }
    // The terms and quit calls in order.
    std::vector<std::string> TermsCalls() const {
        std::vector<std::string> out;
        for (const auto& call : services->calls) {
            // "Tos" is matched as a prefix, so that "Tos declinable" is kept too.
            if (call.rfind("Tos", 0) == 0 || call == "MessageBox" || call == "Quit") out.push_back(call);
        }
        return out;
    }
    std::vector<std::int32_t> AcceptedVersions() const {
        std::vector<std::int32_t> versions;
        for (const auto& message : SentWithMethod("AcceptTos")) {
            Status::AcceptTos body;
            korv::Serialization::Deserialize(*message->Data, body);
            versions.push_back(body.version);
        }
        return versions;
    }

    std::shared_ptr<configs::GlobalConfigs> global;
};

TEST_F(PreLoadScreensTest, TermsAreShownUntilAcceptedAndOnlyWhileTheVersionDiffers) {
    struct Case {
        bool partner;
        std::int32_t accepted;
        std::deque<bool> tos;
        std::deque<bool> boxes;
        std::vector<std::string> calls;
    };
    // In tos, true means the player declined and false that they accepted. In boxes, true accepts
    // after all and false goes back to the terms. The fourth row declines, refuses the box, then
    // accepts on the second showing. In the partner row, refusing the box also calls Quit, which
    // the fake only records, so the loop goes on to show the terms again.
    const Case cases[] = {
        {false, 3, {}, {}, {}},
        {false, 0, {false}, {}, {"Tos"}},
        {false, 0, {true}, {true}, {"Tos", "MessageBox"}},
        {false, 0, {true, false}, {false}, {"Tos", "MessageBox", "Tos"}},
        {true, 0, {true, true}, {false, true}, {"Tos declinable", "MessageBox", "Quit", "Tos declinable", "MessageBox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.size());
        // Each row needs a fresh fixture, so the one from the framework or the previous row is
        // taken down first. The new services must be in place before SetUp runs.
        TearDown();
        services = std::make_shared<RecordingServices>();
        SetUp();
        loginStatus.tosVersion = c.accepted;
        services->tosAnswers = c.tos;
        services->boxAnswers = c.boxes;
        korv::BuildVersion::Chinese = c.partner;
        korv::BuildVersion::Debug = c.partner;
        auto task = StartUp();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(Initialization::state, InitializationState::Normal);
        EXPECT_EQ(TermsCalls(), c.calls);
        EXPECT_EQ(services->Called("Block 3000"), c.partner);
        const bool accepts = !c.calls.empty();
        // However often the terms were shown, acceptance is sent once, with the version from the
        // configs.
        EXPECT_EQ(AcceptedVersions(), accepts ? std::vector<std::int32_t>{3} : std::vector<std::int32_t>{});
        if (!c.boxes.empty()) {
            EXPECT_EQ(DialogLines().back(), kDeclineBox);
        }
    }
}

TEST_F(PreLoadScreensTest, BatchModeShowsNothing) {
    struct BatchServices final : RecordingServices {
        bool IsBatchMode() override { return true; }
    };
    auto batch = std::make_shared<BatchServices>();
    batch->debugLogger = logger;
    Initialization::SetServices(batch);
    // The step is called on its own, as a full start-up would record other calls and hide the
    // result.
    Initialization::ShowPreLoadScreens().GetResult();
    EXPECT_TRUE(batch->calls.empty());
}

TEST_F(PreLoadScreensTest, APartnerBuildWithoutAnInstalledImplementationFails) {
    // The accepted version equals the configured one, so the first start passes without showing
    // the terms.
    loginStatus.tosVersion = 3;
    StartUp().GetResult();
    // The flag is set only after a good start, so that the failure falls into the
    // re-initialisation, which can still offer a reload.
    korv::BuildVersion::Chinese = true;
    // The error dialog stays open, so no further re-initialisation begins before the checks.
    services->holdDialogs = true;
    Initialization::state = InitializationState::Normal;
    auto task = Initialization::ReInitializeAsync("disconnect");
    Frames();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(logger->Contains("Production versions should install ChineseRequirements Instance"));
    EXPECT_TRUE(logger->Contains("Error in re-initialization"));
    ASSERT_FALSE(Sent("connect").empty());
    // An error on the client's side during the sequence also counts as a failed connection
    // attempt.
    EXPECT_EQ(Value(Sent("connect").back(), "success"), "False");
    EXPECT_EQ(DialogLines().back(), "critical: Something went wrong / Please reload the game / Reload game");
}

}  // namespace
}  // namespace tamrows::client::testing
