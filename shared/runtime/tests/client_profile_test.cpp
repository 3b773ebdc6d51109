/*
 * Drives ClientProfile through its life: loading server data, keeping time, applying patches, and
 * capturing local changes as a patch. A load fills the modules and a raw source of stored bytes;
 * later patches update both. Between the begin and end of a capture, modules fetched for writing
 * are marked, and those whose bytes really changed make up the patch. The last test joins these
 * steps and compares a local run with the server's handling of the same command. Clocks are
 * replaced by fixed functions so that each time can be worked out by hand.
 */
#include "shared/runtime/client_profile.h"

#include <gtest/gtest.h>

#include "shared/framework/core/game_clock.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/runtime/tests/support/profile_test_world.h"

namespace korv::testing {
namespace {

class ClientProfileTest : public ::testing::Test {
protected:
    // The clocks and the list of deleted modules are static and outlive a test. Some clock
    // functions capture a test's local variables by reference, so they must be gone before other
    // code reads a clock.
    void TearDown() override {
        GameClock::SetDeviceClock(nullptr);
        ClientProfile::SetElapsedClock(nullptr);
        ClientProfile::KnownDeletedModules.clear();
    }
    ProfileWorld world;
};

TEST_F(ClientProfileTest, FrameTimeNeverStepsBackByFiveSecondsOrLess) {
    struct Case {
        std::int32_t candidate;
        bool changed;
        std::int32_t time;
    };
    // Each candidate is compared with a shown time of 1000. 995 is exactly 5 seconds back and is
    // held at 1000; 994 is 6 back and is accepted as a real correction. An equal time reports no
    // change.
    const Case cases[] = {{997, false, 1000}, {995, false, 1000}, {994, true, 994}, {1001, true, 1001}, {1000, false, 1000}};
    GameClock::SetDeviceClock([] { return 10; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidate);
        ClientProfile profile;
        // A frozen sync makes the frame time equal the given value, so elapsed time plays no part
        // in the cases.
        profile.SyncWithServerTime(Timestamp(1000), true);
        ASSERT_TRUE(profile.UpdateCurrentFrameTime());
        profile.SyncWithServerTime(Timestamp(c.candidate), true);
        EXPECT_EQ(profile.UpdateCurrentFrameTime(), c.changed);
        EXPECT_EQ(profile.time().value, c.time);
    }
}

TEST_F(ClientProfileTest, FrameTimeFollowsDeviceClockUntilSynchronisedThenTheServer) {
    std::int64_t device = 500;
    std::int64_t elapsed = 10;
    GameClock::SetDeviceClock([&] { return device; });
    ClientProfile::SetElapsedClock([&] { return elapsed; });
    ClientProfile profile;
    // The clock moves after construction, so 600 shows that an unsynchronised profile reads the
    // device clock at each update and does not keep its starting value of 500.
    device = 600;
    EXPECT_TRUE(profile.UpdateCurrentFrameTime());
    EXPECT_EQ(profile.time().value, 600);
    profile.SyncWithServerTime(Timestamp(5000), false);
    // The sync stores the server time less the elapsed time: 5000 - 10 = 4990. A later frame adds
    // the current elapsed time back: 4990 + 25 = 5015. The device clock no longer matters.
    EXPECT_EQ(profile.serverSyncedTime().value, 4990);
    elapsed = 25;
    EXPECT_TRUE(profile.UpdateCurrentFrameTime());
    EXPECT_EQ(profile.time().value, 5015);
    // Frozen: the frame time is the frozen server time whatever the elapsed time.
    profile.SyncWithServerTime(Timestamp(9000), true);
    elapsed = 99;
    profile.UpdateCurrentFrameTime();
    EXPECT_EQ(profile.time().value, 9000);
}

TEST_F(ClientProfileTest, LoadListsValidatedModulesOnceAndPatchesApplyInPlace) {
    auto data = ProfileWorld::StoredProfile(5);
    Garden untended;
    untended.flowers = 2;
    data->Set("Garden", ProfileWorld::Stored(untended));
    data->Set("Mystery", ProfileWorld::Stored(Journal()));
    ClientProfile profile;
    profile.SetAsGlobal();
    profile.LoadFromServer(data);
    EXPECT_TRUE(profile.initialized);
    EXPECT_EQ(profile.GetModulesThatNeedServerValidation(), (std::vector<std::string>{"Garden"}));
    // The list is handed out once, so a caller must keep the first answer; the second call gives
    // nullopt, not an empty list.
    EXPECT_EQ(profile.GetModulesThatNeedServerValidation(), std::nullopt);
    EXPECT_TRUE(world.logger->Contains("Server validation is required for module Garden"));
    // The source keeps the server's bytes, not the validated ones.
    EXPECT_EQ(profile.GetRawSource().Data.at("Garden"), data->Data.at("Garden"));

    // Held across the patch to show that the module object is updated and not replaced, so
    // references that game code keeps stay valid.
    Wallet& wallet = Wallet::InstanceReadonly();
    int notified = 0;
    auto token = Wallet::Changed([&] { ++notified; });
    // Subscribing while a loaded profile is current can call the listener at once. Counting starts
    // again here so that the 1 below is the patch's notification alone.
    notified = 0;
    ClientProfile::KnownDeletedModules.push_back("Labyrinth");
    ProfileData patch;
    Wallet richer;
    richer.coins = 42;
    patch.Set("Wallet", ProfileWorld::Stored(richer));
    patch.Set("Labyrinth", ProfileWorld::Stored(Journal()));
    profile.ApplyClientPatch(patch);
    EXPECT_EQ(&Wallet::InstanceReadonly(), &wallet);
    EXPECT_EQ(wallet.coins, 42);
    EXPECT_EQ(notified, 1);
    // A module listed as deleted still has its bytes kept in the source; being listed just
    // silences the log entry that the unknown Maze causes below.
    EXPECT_EQ(profile.GetRawSource().Data.contains("Labyrinth"), true);
    EXPECT_FALSE(world.logger->Contains("Labyrinth"));

    ProfileData unknown;
    unknown.Set("Maze", ProfileWorld::Stored(Journal()));
    profile.ApplyClientPatch(unknown);
    EXPECT_TRUE(world.logger->Contains("Module Maze not exists but appears in patch"));
    EXPECT_EQ(profile.GetRawSource().Data.contains("Maze"), true);
}

TEST_F(ClientProfileTest, MissingModuleFailsAndUnchangedWritesAreNotCaptured) {
    ClientProfile empty;
    EXPECT_THROW(empty.GetModule<Wallet>(true), InvalidOperationException);

    auto data = ProfileWorld::StoredProfile(5);
    // Loading accepts data without this module; the failure comes when the module is asked for,
    // and its message names the C++ type.
    data->Data.erase("Journal");
    ClientProfile profile;
    profile.LoadFromServer(data);
    try {
        profile.GetModule<Journal>(true);
        ADD_FAILURE() << "no failure";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Module of type korv::testing::Journal does not exists on the server");
    }
    profile.BeginCaptureForClientChanges();
    // Fetching for writing marks the wallet, but its bytes stay the same, so the patch leaves it
    // out. Status is marked and changed, so it is the one name left.
    profile.GetModule<Wallet>(false);
    profile.GetModule<Status>(false).lastSeen = 3;
    const auto patch = profile.EndCaptureForClientChanges();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : patch->Data) names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>{"Status"});

    // A patch for a known module that is not loaded keeps its bytes and is logged like an unknown
    // one (the login's profile, which comes before any module is loaded, is never applied as a
    // patch).
    ProfileData notLoaded;
    notLoaded.Set("Journal", ProfileWorld::Stored(Journal()));
    profile.ApplyClientPatch(notLoaded);
    EXPECT_TRUE(world.logger->Contains("Module Journal not exists but appears in patch"));
    EXPECT_EQ(profile.GetRawSource().Data.contains("Journal"), true);
}

TEST_F(ClientProfileTest, CapturedModulesAnswerOnlyForTheLastCapturesPatchUntilAReload) {
    ClientProfile profile;
    profile.LoadFromServer(ProfileWorld::StoredProfile(5));
    profile.BeginCaptureForClientChanges();
    profile.GetModule<Status>(false).lastSeen = 3;
    profile.GetModule<Journal>(false);  // marked but unchanged: not in the patch
    profile.GetModule<Wallet>(false).coins += 7;
    const auto patch = profile.EndCaptureForClientChanges();

    // The answer is tied to the patch object itself. Null means that this is not the last
    // capture's patch, while an empty list means that the capture found no changes.
    const auto* captured = profile.CapturedModules(*patch);
    ASSERT_NE(captured, nullptr);
    std::vector<std::string> patchNames;
    for (const auto& [name, bytes] : patch->Data) patchNames.push_back(name);
    std::vector<std::string> capturedNames;
    for (const ModuleBase* module : *captured) capturedNames.emplace_back(module->name());
    // The modules come in the patch's own order, so both can be walked side by side.
    EXPECT_EQ(capturedNames, patchNames);
    ASSERT_EQ(captured->size(), 2u);
    // The entries point at the profile's live modules, not at copies.
    EXPECT_EQ((*captured)[0], &profile.GetModule(patchNames[0], true));
    EXPECT_EQ((*captured)[1], &profile.GetModule(patchNames[1], true));

    // An equal copy is another patch; a later capture takes over; a reload forgets the capture.
    const ProfileData copy = *patch;
    EXPECT_EQ(profile.CapturedModules(copy), nullptr);
    profile.BeginCaptureForClientChanges();
    const auto empty = profile.EndCaptureForClientChanges();
    EXPECT_EQ(profile.CapturedModules(*patch), nullptr);
    ASSERT_NE(profile.CapturedModules(*empty), nullptr);
    EXPECT_TRUE(profile.CapturedModules(*empty)->empty());
    profile.LoadFromServer(ProfileWorld::StoredProfile(6));
    EXPECT_EQ(profile.CapturedModules(*empty), nullptr);
}

// The client's desync check: the same request run locally and on the server, from the same state
// and seed, answers with the same bytes and a patch that compares equal.
TEST_F(ClientProfileTest, LocalRunAgreesWithTheServer) {
    auto stored = ProfileWorld::StoredProfile(5);
    Wallet::Earn earn;
    earn.amount = 4;
    earn.plant = true;
    // The command carries 1234 as its session time and the hashes h0 and h1. The client starts at
    // h0 and must stand at h1 after the local run.
    auto command = ProfileWorld::Command("Wallet", "Earn", earn, 1234, "h0", "h1");

    ClientProfile client;
    client.SetAsGlobal();
    // Each side gets its own copy of the stored data. A shared one would let the first run alter
    // the second's starting state, and the untouched original also serves as the base of the
    // comparison below.
    client.LoadFromServer(std::make_shared<ProfileData>(*stored));
    client.setHash("h0");
    client.BeginCaptureForClientChanges();
    // The local run uses a request object of its own, filled with the same values, because
    // executedOffline is set on it and must not reach the command's request.
    Wallet::Earn local;
    local.amount = earn.amount;
    local.plant = earn.plant;
    local.clientInfo->executedOffline = true;
    SharedMessage localAnswer;
    local.PerformOffline(command, localAnswer, command->GameSessionTime);
    const auto localPatch = client.EndCaptureForClientChanges();
    EXPECT_EQ(client.hash(), "h1");

    auto server = world.Server(std::make_shared<ProfileData>(*stored));
    const SharedLogicResult remote = server->Handle(command, 0).GetResult();
    ASSERT_TRUE(localAnswer.Data);
    // Answers must match byte for byte, while patches are compared by difference, with the module
    // named in the ignore list left out.
    EXPECT_EQ(*localAnswer.Data, *remote.Message()->Data);
    const std::vector<std::string> ignore{"SDebug"};
    EXPECT_EQ(ProfileDataUtilities::CompareDiff(*localPatch, *remote.Message()->ProfileData, stored.get(), "local",
                                                "remote", ignore),
              std::nullopt);
    EXPECT_EQ(localPatch->Data.size(), 3u);
}

}  // namespace
}  // namespace korv::testing
