/*
 * Runs the whole client start-up against recording services and a scripted transport: first start,
 * re-initialisation, failures and the choice of transport. The static Initialization state decides
 * whether a call runs, is ignored or ends in a dialog, so tests set or check it around their
 * calls. A first start completes within the call unless a fake holds one of its tasks, while for a
 * re-initialisation the tests let frames run. When dialogs are held, completing one stands for
 * pressing its button and starts the next re-initialisation. Tests with several full starts
 * rebuild the fixture for each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "client/bundles/bundler_provider_regular.h"
#include "client/kernel/delayed_transport_protocol.h"
#include "client/startup/initialization.h"
#include "client/startup/tests/support/startup_world.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {
namespace {

using State = InitializationState;

class InitializationTest : public StartupWorld {};

TEST_F(InitializationTest, FirstStartRunsEveryStepAndSendsTheFunnelInOrder) {
    auto task = StartUp();
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
    EXPECT_EQ(Initialization::state, State::Normal);
    EXPECT_TRUE(Initialization::FirstInitializationTask().IsCompleted());
    EXPECT_TRUE(Initialization::InitializationCompleteTask().IsCompleted());
    // The stages are in the order of sending, which is not numeric: 130 comes before 90, and 140
    // before 110.
    EXPECT_EQ(FunnelStages(), (std::vector<std::int32_t>{20, 30, 50, 60, 70, 80, 130, 90, 100, 140, 110, 120, 150, 160, 170}));
    // The bundler and the locale are each set up twice, first with defaults before LogInSystem and
    // again once the provider is there. Moving a step changes this list even if the final state is
    // the same.
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"LoadingScreen warning", "Bundler default", "Locale device", "LogInSystem",
                                        "LoadingScreen", "Bundler provider", "InitialPack", "Locale device",
                                        "GlobalBlueprints", "WarpHome", "LoadScene home", "MainScreen", "OfferExpeditions"}));
    const auto& known = korv::ClientProfile::KnownDeletedModules;
    // The list is static and outlives a single start, so a count of exactly one also shows that
    // repeated starts do not add the name again.
    EXPECT_EQ(std::count(known.begin(), known.end(), "Labyrinth"), 1);
    EXPECT_EQ(std::count(known.begin(), known.end(), "BattlePass"), 1);
    EXPECT_TRUE(logger->Contains("Scene to load is not accessible, warping home"));
    ASSERT_EQ(SentWithMethod("SendEvent").size(), 1u);
    EXPECT_TRUE(Sent("reinit").empty());
}

TEST_F(InitializationTest, PreInitialisationTakesTheLaunchParametersAndDeepLinks) {
    const std::string launch = R"({"parameters":{"announceUrl":["https://announce.invalid"],"stand":"qa","version":"2.1.0"},
        "allowHiddenVersions":true,"deepLink":"tmw://gift"})";
    // Launch parameters are read from a resource as raw bytes, so the JSON text is copied in byte
    // by byte.
    folders->resources["LaunchParameters"] = std::vector<std::uint8_t>(launch.begin(), launch.end());
    services->applicationUrl = "tmw://open";
    Initialization::PreInitialization();
    EXPECT_EQ(korv::BuildVersion::Parameters().stand, "qa");
    EXPECT_TRUE(logger->Contains("Application url: tmw://open"));
    EXPECT_TRUE(logger->Contains("Launch parameters: {"));
    // Both links are passed on, the application's own before the one from the launch parameters.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"DeepLink tmw://open", "DeepLink tmw://gift"}));
    EXPECT_EQ(FunnelStages(), (std::vector<std::int32_t>{20, 30}));
    EXPECT_EQ(Initialization::state, State::EarlyInitialization);

    // Without a factory, CreateDefaultTransport makes a real network transport. It is only
    // inspected here and never started.
    Initialization::SetTransportFactory(nullptr);
    auto transport = std::dynamic_pointer_cast<TamrowsNetworkTransport>(Initialization::CreateDefaultTransport());
    ASSERT_NE(transport, nullptr);
    // This value comes from the launch JSON, so PreInitialization has to keep it until the
    // transport is made.
    EXPECT_TRUE(transport->allowHidden);
    EXPECT_EQ(transport->version, "2.1.0");
}

TEST_F(InitializationTest, ReInitialisationResetsAndSendsOnlyTheReinitEvent) {
    StartUp().GetResult();
    // The funnel belongs to the first start, so its length must be the same after the
    // re-initialisation.
    const std::size_t funnelBefore = FunnelStages().size();
    int resets = 0;
    Initialization::OnResetStaticState.Add(Action([&resets] { ++resets; }));
    services->calls.clear();

    // The recorded calls were cleared just above, so front() below is the first call of the
    // re-initialisation itself.
    auto task = Initialization::ReInitializeAsync("disconnect");
    Frames();
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
    EXPECT_EQ(Initialization::state, State::Normal);
    EXPECT_EQ(FunnelStages().size(), funnelBefore);
    EXPECT_EQ(resets, 1);
    // Each sequence makes its own transport: one for the first start and one for this run.
    EXPECT_EQ(transports.size(), 2u);
    const auto reinits = Sent("reinit");
    ASSERT_EQ(reinits.size(), 1u);
    EXPECT_EQ(Value(reinits[0], "reinitCount"), "1");
    EXPECT_EQ(Value(reinits[0], "reason"), "disconnect");
    EXPECT_EQ(services->calls.front(), "CloseWorld");
    EXPECT_EQ(services->calls.at(1), "BootScene");
    EXPECT_EQ(services->calls.at(2), "HideCritical");
    EXPECT_EQ(services->calls.back(), "OfferExpeditions");
}

TEST_F(InitializationTest, ReInitialisationOutsideTheAllowedStatesDoesNothing) {
    // Nothing was started in this test, so there is no connection. That matters for the last
    // state, Initialization, which the next test shows to be allowed while connected.
    for (const State state : {State::ReInitializationPrompt, State::Dead, State::EarlyInitialization,
                              State::InitializationException, State::Initialization}) {
        SCOPED_TRACE(static_cast<int>(state));
        Initialization::state = state;
        auto task = Initialization::ReInitializeAsync("disconnect");
        EXPECT_TRUE(task.IsCompleted());
        // The form that returns no task has to obey the same state check.
        Initialization::ReInitialize("disconnect");
        EXPECT_EQ(Initialization::state, state);
    }
    EXPECT_TRUE(Sent("reinit").empty());
    EXPECT_TRUE(services->calls.empty());
    EXPECT_TRUE(transports.empty());
}

TEST_F(InitializationTest, ARunningInitialisationIsRestartedOnlyWhileConnected) {
    StartUp().GetResult();
    ASSERT_TRUE(Connection::Instance()->connected());
    // Setting the state back imitates a sequence still under way, while the connection from the
    // finished start stays up.
    Initialization::state = State::Initialization;
    auto task = Initialization::ReInitializeAsync("social_login");
    Frames();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(Initialization::state, State::Normal);
    ASSERT_EQ(Sent("reinit").size(), 1u);
    EXPECT_EQ(Value(Sent("reinit")[0], "reason"), "social_login");
}

TEST_F(InitializationTest, PromptsDuringEarlyStartUpDieAndNothingFollowsDeath) {
    namespace l = korv::localization;
    auto text = [](const char* t) { return l::LString::FromText(t); };
    // No start-up has run yet, so there is nothing to go back to. The given texts are replaced by
    // a fixed message with an empty button, and the description "D" survives only in the log.
    Initialization::PromptAndReInitialize(text("H"), text("D"), text("B"), "generic", false).GetResult();
    EXPECT_EQ(Initialization::state, State::Dead);
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"critical: Something went wrong / Please reload the game manually / "}));
    EXPECT_TRUE(logger->Contains("ReInitialize Prompt: D"));

    // Dead is never left: prompts and the concurrent-connection warning are ignored.
    Initialization::PromptAndReInitialize(text("H"), text("D"), text("B"), "generic", true).GetResult();
    Initialization::ConcurrentConnectionWarning().GetResult();
    // The one dialog is from the first prompt, so the second added none.
    EXPECT_EQ(services->dialogs.size(), 1u);
    EXPECT_FALSE(services->Called("AccountWarning"));
    EXPECT_EQ(Initialization::state, State::Dead);
}

TEST_F(InitializationTest, FailureBeforeTheEngineCallbacksEndsTheClient) {
    // This is the third call of a first start, well before login, and a failure so early leaves
    // the client dead with no reload button.
    services->failOn = {"Locale device"};
    auto task = StartUp();
    ASSERT_TRUE(task.IsCompleted());
    // The error was handled inside the sequence, so the task ends normally and this does not
    // throw.
    task.GetResult();
    EXPECT_EQ(Initialization::state, State::Dead);
    EXPECT_TRUE(logger->Contains("Error in initialization"));
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"critical: Something went wrong / Please reload the game manually / "}));
    EXPECT_FALSE(Initialization::FirstInitializationTask().IsCompleted());
}

TEST_F(InitializationTest, FailureBetweenConnectingAndLoginIsAFailedConnectionAttempt) {
    // The bundle set-up fails after the connection started; a plain error becomes the generic prompt.
    services->failOn = {"Bundler provider"};
    // Held dialogs keep the prompt open, so that the state can be checked before the button is
    // pressed.
    services->holdDialogs = true;
    auto task = StartUp();
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
    const auto attempts = Sent("connect");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(Value(attempts[0], "success"), "False");
    // Together with the failed attempt above, this places the failure after connecting and before
    // login.
    EXPECT_TRUE(SentWithMethod("AuthRequest").empty());
    EXPECT_TRUE(logger->Contains("Error in initialization"));
    EXPECT_EQ(Initialization::state, State::ReInitializationPrompt);
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"critical: Something went wrong / Please reload the game / Reload game"}));
    // In a full start 80 is followed by 130, so the funnel stops where the sequence broke off.
    EXPECT_EQ(FunnelStages().back(), 80);
    // The first sequence's completion stays open after a failure.
    EXPECT_FALSE(Initialization::FirstInitializationTask().IsCompleted());

    // Pressing the button re-initialises, with the reason of the prompt.
    services->failOn.clear();
    // The scripted failure had to be cleared first, or the restart would break at the same step.
    services->heldPopups.at(0).SetResult();
    Frames();
    EXPECT_EQ(Initialization::state, State::Normal);
    ASSERT_EQ(Sent("reinit").size(), 1u);
    EXPECT_EQ(Value(Sent("reinit")[0], "reason"), "generic");
}

TEST_F(InitializationTest, FailedReInitialisationGoesToTheCriticalErrorPath) {
    StartUp().GetResult();
    // This is the second call of a re-initialisation, right after CloseWorld.
    services->failOn = {"BootScene"};
    services->holdDialogs = true;
    auto task = Initialization::ReInitializeAsync("profile_reset");
    Frames();
    ASSERT_TRUE(task.IsCompleted());
    // The returned task does not carry the error, which has gone to the dialog. Code that waits
    // for completion learns of it from the faulted InitializationCompleteTask checked below.
    EXPECT_NO_THROW(task.GetResult());
    EXPECT_TRUE(logger->Contains("Error in re-initialization"));
    EXPECT_TRUE(Initialization::InitializationCompleteTask().IsFaulted());
    EXPECT_EQ(Initialization::state, State::ReInitializationPrompt);
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"critical: Something went wrong / Please reload the game / Reload game"}));
    EXPECT_TRUE(services->Called("StopCamera"));
    EXPECT_TRUE(services->Called("SkipTutorial"));
    EXPECT_TRUE(services->Called("UnlockAll"));
}

// A later login whose clock did not move since the profile was made (a run on a fixed clock)
// still counts its sessions: only the first one plays the intro and fetches the first-session pack.
TEST_F(InitializationTest, FirstSessionWaitsForTheCutsceneOrElseThePack) {
    struct Case {
        bool cutscene;
        std::int32_t session;
        bool waitsForCutscene;
    };
    for (const Case c : {Case{false, 1, false}, Case{true, 1, true}, Case{true, 2, false}}) {
        SCOPED_TRACE(::testing::Message() << c.cutscene << " session " << c.session);
        TearDown();
        services = std::make_shared<RecordingServices>();
        SetUp();
        loginStatus.lastAuth = loginStatus.created;
        loginStatus.session = c.session;
        if (c.cutscene) services->startingCutscene = "intro";
        // Both tasks are held open, so the one whose completion lets the start-up go on is the one
        // it was waiting for.
        services->heldFirstSessionPack.emplace();
        services->heldCutscene.emplace();
        auto task = StartUp();
        // Many frames are run so that a start-up that does not wait has time to reach the main
        // screen.
        Frames(200);
        if (c.session > 1) {
            EXPECT_TRUE(task.IsCompleted()) << "a later session waits for neither";
            EXPECT_FALSE(services->Called("Cutscene intro"));
            EXPECT_TRUE(services->Called("MainScreen"));
            continue;
        }
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_FALSE(services->Called("MainScreen"));
        // The intro starts only if one is configured. In the first row there is none, and the wait
        // is for the pack.
        EXPECT_EQ(services->Called("Cutscene intro"), c.cutscene);
        // The task not waited for does not hold the main screen back.
        if (c.waitsForCutscene) services->heldCutscene->SetResult();
        else services->heldFirstSessionPack->SetResult();
        Frames();
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_TRUE(services->Called("MainScreen"));
    }
}

TEST_F(InitializationTest, SceneToLoadIsTheCurrentOneWhileAccessible) {
    struct Case {
        std::optional<std::string> current;
        std::vector<std::string> inaccessible;
        std::string loaded;
        bool warped;
    };
    // Having no current scene is treated like having one that is not accessible: the player is
    // warped home and the home scene is loaded.
    const Case cases[] = {
        {std::string("farm"), {}, "LoadScene farm", false},
        {std::string("farm"), {"farm"}, "LoadScene home", true},
        {std::nullopt, {}, "LoadScene home", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        TearDown();
        services = std::make_shared<RecordingServices>();
        SetUp();
        // These are set after SetUp and before StartUp, which reads them when it chooses the
        // scene.
        services->currentScene = c.current;
        services->inaccessibleScenes = c.inaccessible;
        StartUp().GetResult();
        EXPECT_TRUE(services->Called(c.loaded));
        EXPECT_EQ(services->Called("WarpHome"), c.warped);
    }
}

TEST_F(InitializationTest, TheRequestLoopEndsInTheErrorDialogsThroughTheConnectionHooks) {
    StartUp().GetResult();
    services->holdDialogs = true;
    // The link drops and the silent reconnection's login is refused: the loop ends in the dialogs.
    auto& transport = *transports.back();
    // From now on this transport answers each request with a maintenance error. The answer repeats
    // the request's Id, which ties it to that request.
    transport.answer = [](const korv::SharedMessage& sent) {
        auto answer = std::make_shared<korv::SharedMessage>();
        answer->Id = sent.Id;
        answer->Error = std::make_shared<korv::SharedError>();
        answer->Error->Type = korv::ErrorType::Maintenance;
        return answer;
    };
    transport.Close().GetResult();
    Frames();
    // The same transport object is connected again, so the silent reconnection is seen as a second
    // connect on it and not as a new transport.
    EXPECT_GE(transport.connects, 2);
    // Maintenance is shown as a box and not as a critical popup, so the test finds it in heldBoxes
    // and answers it with a bool.
    EXPECT_EQ(DialogLines(),
              (std::vector<std::string>{"box: Maintenance in progress / The game is under a maintenance, come back later / Reload game"}));
    EXPECT_EQ(Initialization::state, State::ReInitializationPrompt);
    // Pressing the button starts a full re-initialisation. That makes a new transport, so the
    // maintenance answers set on the old one no longer apply and the start succeeds.
    services->heldBoxes.at(0).SetResult(true);
    Frames();
    EXPECT_EQ(Initialization::state, State::Normal);
    // The reason sent is the name of the error type that caused the prompt.
    EXPECT_EQ(Value(Sent("reinit").at(0), "reason"), "Maintenance");
}

TEST_F(InitializationTest, TheBuildChoosesTheTransportAndItsDelay) {
    // The test factory is taken out, so that the choice made from the build parameters can be
    // seen.
    Initialization::SetTransportFactory(nullptr);
    korv::BuildVersion parameters;
    parameters.announceUrl = {"https://announce.invalid"};
    parameters.stand = "stand-1";
    parameters.version = "1.2.3";
    korv::BuildVersion::Init(parameters);
    auto plain = std::dynamic_pointer_cast<TamrowsNetworkTransport>(Initialization::CreateDefaultTransport());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->stand, "stand-1");
    EXPECT_EQ(plain->version, "1.2.3");
    EXPECT_FALSE(plain->allowHidden);

    // A delay other than zero wraps the network transport and does not replace it. With 12,
    // receiving is delayed by 12 and sending by 2, and the real transport is kept as the target.
    Initialization::useFakeRequestDelay = 12;
    auto delayed = std::dynamic_pointer_cast<DelayedTransportProtocol>(Initialization::CreateDefaultTransport());
    ASSERT_NE(delayed, nullptr);
    EXPECT_EQ(delayed->sendDelay, 2);
    EXPECT_EQ(delayed->recieveDelay, 12);
    EXPECT_NE(std::dynamic_pointer_cast<TamrowsNetworkTransport>(delayed->target), nullptr);
}

TEST_F(InitializationTest, DashDataHashKeepsTheTextButGivesNoManifestHash) {
    korv::BuildVersion parameters;
    parameters.announceUrl = {"https://announce.invalid"};
    parameters.flags = korv::BuildVersion::Flags::DefaultWithBundles;
    StartUp().GetResult();
    // The build with bundles is installed after the first start, so it is the re-initialisations
    // below that set up the provider with it.
    korv::BuildVersion::Init(parameters);
    for (const char* hash : {"-", "abc"}) {
        SCOPED_TRACE(hash);
        // The fixture's hash is what the next sequence picks up, so it must be set before the
        // re-initialisation begins.
        dataHash = hash;
        auto task = Initialization::ReInitializeAsync("disconnect");
        Frames();
        ASSERT_TRUE(task.IsCompleted());
        // The client keeps the text as it came, even "-". Only the provider's manifest hash
        // differs: "-" gives an empty one, while "abc" is passed on unchanged.
        EXPECT_EQ(Initialization::dataHash, hash);
        auto provider = std::dynamic_pointer_cast<quarnel::bundler::providers::BundlerProviderRegular>(services->lastProvider);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->manifestHash(), std::string(hash) == "-" ? "" : hash);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
