/*
 * Performs module requests and dispatches events over in-memory modules, then checks what the
 * surrounding scope recorded: the response, the patch, the random draws, the delayed operations
 * and the statistics. A test usually builds a FakeServerProfile, begins a scope over it, performs
 * a Farm request and ends the scope with a save. The fake makes itself the current profile in its
 * constructor, so it has to exist before a request is performed. The observers append to one
 * shared trace, which turns the order of dispatch into a list that can be compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <coroutine>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/tests/support/in_memory_modules.h"

namespace korv::testing {
// Local to this file: the other tests of this folder share its program and define their own
// Journal, Garden and shared-logic stand-ins (support/profile_test_world.h).
namespace {

// An amount of zero is a case of its own: Journal reports a change for it and Barn does not.
struct Harvested {
    int amount = 0;
};

// Order in which observers saw events, across modules.
std::vector<std::string>& Trace() {
    // Built on first use and shared by the observers of all modules, so entries of one test would
    // run into the next if SetUp did not clear it.
    static std::vector<std::string> trace;
    return trace;
}

class Farm : public Module<Farm> {
public:
    int crops = 0;
    // Keeps the draws in the order they were made, so two runs can be compared number by number.
    std::vector<int> draws;

    // Only declared here: the requests derive from Farm::Request and their bodies use Farm's
    // fields, so they are defined once Farm is complete.
    struct Plant;
    struct PlantAsync;
    struct Roll;
};

// The description names the Response base as well as first; the test decodes the bytes and reads
// both first and the inherited fail flag.
struct RollResponse : Response {
    int first = 0;
    BOOST_DESCRIBE_CLASS(RollResponse, (Response), (first), (), ())
};

class Journal : public Module<Journal>, public IAllEventsObserver {
public:
    int seen = 0;
    void Event(const ServerEvent& event, bool& changed) override {
        Trace().push_back("all");
        // The cast gives null for another payload, so an int event is traced but leaves seen and
        // the changed flag alone.
        if (const auto* harvested = event.As<Harvested>()) {
            seen += harvested->amount;
            // Set whatever the amount is, so even Harvested{0} marks this module dirty.
            changed = true;
        }
    }
};

class Barn : public Module<Barn>, public IServerEventObserver<Harvested> {
public:
    using ObservedEvents = std::tuple<Harvested>;
    int stored = 0;
    void Event(const Harvested& data, bool& changed) override {
        Trace().push_back("typed");
        stored += data.amount;
        // Running the handler is not enough to mark the module: Harvested{0} is traced as "typed"
        // but leaves Barn unmarked, while Harvested{4} marks it and stores 4.
        changed = data.amount > 0;
    }
};

// Plants, then fails softly.
struct Farm::Plant : Farm::Request<VoidResponse> {
    void Process(Farm& farm, VoidResponse&) override {
        // The change comes before the failure, so a test can tell whether a soft failure keeps it:
        // crops is 3 if kept, 0 if dropped.
        farm.crops += 3;
        Response::SilentFailure("no seeds left");
    }
};

struct Farm::PlantAsync : Farm::AsyncRequest<VoidResponse> {
    Task<void> Process(Farm& farm, VoidResponse&) override {
        farm.crops += 3;
        Response::SilentFailure("no seeds left");
        // Makes the body a coroutine although it awaits nothing, so the exception of the line
        // above is stored in the returned task instead of leaving the call.
        co_return;
    }
};

struct Farm::Roll : Farm::Request<RollResponse> {
    void Process(Farm& farm, RollResponse& response) override {
        // The numbers come from the generator of the current scope, so they depend on the seed
        // given to Begin: with seed 1234 the first one equals Random(1234).Next(1000).
        for (int i = 0; i < 3; ++i) farm.draws.push_back(RequestScope::AsyncRandom().Next(1000));
        response.first = farm.draws.front();
        // Makes Journal and Barn change inside the same request, so a single command yields a
        // patch of three modules.
        ModuleBase::DispatchServerEvent(Harvested{2});
    }
};

// A server profile over in-memory modules; SaveChanged lists the modules marked changed.
class FakeServerProfile final : public ServerProfile {
public:
    FakeServerProfile() { Profile::SetCurrent(this); }

    std::string id() const override { return "player"; }
    ModuleBase& GetModule(std::type_index type, bool readOnly) override { return store.Get(*this, type, readOnly); }
    // The modules live in this fake, not in the server profile's own storage.
    void MarkAsDirty(ModuleBase& module) override { module.markedAsDirty = true; }
    // The fake keeps no copy of a module from before its change, so it cannot undo one.
    void PrepareModuleForChange(ModuleBase&) override {}
    // Differs from realtime() on purpose of the checks: an answer stamped 2000 shows that the real
    // time was used, not this value or the command's own time.
    Timestamp time() const override { return Timestamp(1000); }
    std::string hash() const override { return hashValue; }
    void setHash(std::string_view value) override { hashValue = std::string(value); }
    void Activated(Timestamp at) override { activations.push_back(at.value); }
    // Writes a one-byte placeholder per marked module, since the tests look only at which names
    // are present. The marks are cleared in the same pass, so a second save lists just what
    // changed after the first.
    std::shared_ptr<ProfileData> SaveChanged(const std::optional<std::string>& newHash) override {
        ++saves;
        auto patch = std::make_shared<ProfileData>();
        // A command with post hash "h2" gives a patch with hash "h2"; "fresh" appears only when no
        // hash is passed.
        patch->Hash = newHash ? *newHash : std::string("fresh");
        for (auto& [type, module] : store.modules) {
            if (module->markedAsDirty) patch->Set(std::string(module->name()), {1});
            module->markedAsDirty = false;
        }
        return patch;
    }
    Timestamp realtime() const override { return Timestamp(2000); }
    void SendEventStatistics(const std::vector<std::shared_ptr<const void>>& events) override {
        // Adds up over calls, so a test sees the total number of objects sent, not the size of the
        // last batch.
        sentOld += static_cast<int>(events.size());
    }
    void SendAnalyticsStatistics(const std::vector<std::shared_ptr<const void>>& events) override {
        sentNew += static_cast<int>(events.size());
    }

    // Asks for the module as read-only, so looking at it from a test does not mark it dirty and
    // cannot add it to a patch.
    template <class T>
    T& Get() {
        return static_cast<T&>(GetModule(typeid(T), true));
    }

    InMemoryModules store;
    std::string hashValue;
    std::vector<std::int32_t> activations;
    int saves = 0;
    int sentOld = 0;
    int sentNew = 0;
};

class RequestScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the registrations, so the registry starts from these three
        // modules and not from what an earlier test registered.
        ModuleBase::ResetRegistry();
        ModuleBase::Register<Farm>();
        ModuleBase::Register<Journal>();
        ModuleBase::Register<Barn>();
        Trace().clear();
        Logger::SetCurrent(logger);
        // Scopes begun directly in a test body stay current on this thread; start each test clean.
        FlowContext::Current() = FlowContext();
    }
    void TearDown() override {
        Logger::SetCurrent(nullptr);
        // The profile was a local of the test body and is gone by now, so the pointer must not
        // reach the next test.
        Profile::SetCurrent(nullptr);
    }

    // The seed doubles as the session time. Id 9 is a fixed mark that the answer has to carry
    // back.
    std::shared_ptr<SharedMessage> Command(std::int32_t seed, const char* postHash = "h2") {
        auto command = std::make_shared<SharedMessage>();
        command->Id = 9;
        command->GameSessionTime = seed;
        command->PostHash = postHash;
        return command;
    }

    std::shared_ptr<MemoryLogger> logger = std::make_shared<MemoryLogger>();
};

TEST_F(RequestScopeTest, SynchronousSilentFailureKeepsChangesAndMarksResponse) {
    FakeServerProfile profile;
    auto scope = ProfileUpdatingScope::Begin(profile, Command(5), 5, Timestamp(5), false);
    Farm::Plant plant;
    Task<void> run = plant.Perform();
    // The soft failure does not fault the task here: it is turned into a response with fail set,
    // and its text goes to the log.
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_FALSE(run.IsFaulted());
    EXPECT_EQ(profile.Get<Farm>().crops, 3);
    ASSERT_TRUE(scope->response);
    VoidResponse response;
    Serialization::Deserialize(std::span<const std::uint8_t>(*scope->response), response);
    EXPECT_TRUE(response.fail);
    EXPECT_TRUE(logger->Contains("no seeds left"));
    const SharedLogicResult result = scope->SaveAndDispose();
    EXPECT_EQ(result.Message()->Id, 9);
    // 2000 is the fake's real time; the command itself carried 5.
    EXPECT_EQ(result.Message()->GameSessionTime, 2000);
    ASSERT_TRUE(result.Message()->ProfileData);
    EXPECT_EQ(result.Message()->ProfileData->Hash, "h2");
    EXPECT_NE((*result.Message()->ProfileData)["Farm"], nullptr);
    // The one activation has the time that was passed to Begin.
    EXPECT_EQ(profile.activations, std::vector<std::int32_t>{5});
}

TEST_F(RequestScopeTest, AsynchronousSilentFailureFailsTheTask) {
    FakeServerProfile profile;
    auto scope = ProfileUpdatingScope::Begin(profile, Command(5), 5, Timestamp(5), false);
    Farm::PlantAsync plant;
    Task<void> run = plant.Perform();
    // The same steps as in Plant, but as a coroutine: the failure stays in the task for the caller
    // to rethrow, and the scope gets no response.
    ASSERT_TRUE(run.IsFaulted());
    EXPECT_THROW(run.GetResult(), SilentFailureException);
    EXPECT_FALSE(scope->response);
}

TEST_F(RequestScopeTest, RequestsFailOnAClientWithoutLocalRun) {
    FakeServerProfile profile;
    // Undoes what the constructor of the fake just did, so the request is performed with no
    // current profile.
    Profile::SetCurrent(nullptr);
    auto scope = RequestScope::Begin(Command(1), 1);
    Farm::Plant plant;
    EXPECT_THROW(plant.Perform(), InvalidOperationException);
    EXPECT_EQ(plant.name(), "Plant");
    EXPECT_EQ(plant.module(), "Farm");
}

TEST_F(RequestScopeTest, AllEventsObserversRunFirstAndChangedMarksReadOnlyModules) {
    FakeServerProfile profile;
    auto& journal = profile.Get<Journal>();
    auto& barn = profile.Get<Barn>();
    profile.DispatchServerEvent(Harvested{0});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"all", "typed"}));
    // The handlers worked on modules fetched as read-only, so these marks can come only from the
    // changed flag: set by Journal, left false by Barn for amount 0.
    EXPECT_TRUE(journal.markedAsDirty);
    EXPECT_FALSE(barn.markedAsDirty);
    profile.DispatchServerEvent(Harvested{4});
    EXPECT_TRUE(barn.markedAsDirty);
    EXPECT_EQ(barn.stored, 4);
    // Dispatched as another type, the event reaches only the all-events observer.
    Trace().clear();
    profile.DispatchServerEvent(7);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"all"}));
}

TEST_F(RequestScopeTest, SameSeedOnSameProfileGivesSameChangesAndBytes) {
    // Each run has a profile and a scope of its own, so the seed is all that the two runs have in
    // common.
    auto runOnce = [&](std::vector<int>& draws, Bytes& bytes, std::vector<std::string>& changed) {
        FakeServerProfile profile;
        auto scope = ProfileUpdatingScope::Begin(profile, Command(1234), 1234, Timestamp(1234), false);
        Farm::Roll roll;
        roll.Perform().GetResult();
        draws = profile.Get<Farm>().draws;
        bytes = *scope->response;
        const SharedLogicResult result = scope->SaveAndDispose();
        for (const auto& [name, data] : result.Message()->ProfileData->Data) changed.push_back(name);
    };
    std::vector<int> drawsA, drawsB;
    Bytes bytesA, bytesB;
    std::vector<std::string> changedA, changedB;
    runOnce(drawsA, bytesA, changedA);
    runOnce(drawsB, bytesB, changedB);
    EXPECT_EQ(drawsA, drawsB);
    // Only the first draw is checked against a fresh generator; the other two are covered by the
    // comparison with the second run.
    EXPECT_EQ(drawsA, (std::vector<int>{Random(1234).Next(1000), drawsA[1], drawsA[2]}));
    EXPECT_EQ(bytesA, bytesB);
    EXPECT_EQ(changedA, changedB);
    // In the order of the profile's table of active modules, which follows the module types: for
    // these modules of an unnamed namespace that is the order of their type names' addresses, which
    // the program's layout decides (game modules order by name), so only the set is fixed here.
    EXPECT_THAT(changedA, ::testing::UnorderedElementsAre("Farm", "Journal", "Barn"));
    RollResponse decoded;
    Serialization::Deserialize(std::span<const std::uint8_t>(bytesA), decoded);
    EXPECT_EQ(decoded.first, drawsA[0]);
    EXPECT_FALSE(decoded.fail);
}

struct CountingOperation final : IServerPostOperation {
    explicit CountingOperation(int& counter) : runs(&counter) {}
    Task<void> ServerPostOperation() override {
        ++*runs;
        return Task<void>::Completed();
    }
    // Points at a counter of the test, which must outlive the operation.
    int* runs;
};

TEST_F(RequestScopeTest, DelayedOperationsRunOnceAndOnlyInsideAnUpdatingScope) {
    FakeServerProfile profile;
    int runs = 0;
    auto operation = std::make_shared<CountingOperation>(runs);
    {
        auto plain = RequestScope::Begin(Command(1), 1);
        // A plain scope has no list of delayed operations, so this call leaves no trace in the
        // count below.
        ProfileUpdatingScope::AddDelayedOperation(operation);
    }
    auto scope = ProfileUpdatingScope::Begin(profile, Command(1), 1, Timestamp(1), false);
    ProfileUpdatingScope::AddDelayedOperation(operation);
    // The same object added twice runs once, which together with the ignored call above gives runs
    // == 1.
    ProfileUpdatingScope::AddDelayedOperation(operation);
    // Placed between two working operations: its exception is logged and must not keep the later
    // one from running.
    ProfileUpdatingScope::AddDelayedOperation([] { throw std::runtime_error("mail failed"); });
    int later = 0;
    ProfileUpdatingScope::AddDelayedOperation([&later] { ++later; });
    scope->PerformDelayedCalls().GetResult();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(logger->Contains("mail failed"));

    // A scope begun in a plain flow replaces the updating one: operations added there never run.
    auto plain = RequestScope::Begin(Command(2), 2);
    int never = 0;
    ProfileUpdatingScope::AddDelayedOperation([&never] { ++never; });
    scope->PerformDelayedCalls().GetResult();
    EXPECT_EQ(never, 0);
}

TEST_F(RequestScopeTest, ReadOnlyScopeSavesNothingAndSendsNoStatistics) {
    FakeServerProfile profile;
    auto scope = ProfileUpdatingScope::Begin(profile, Command(1), 1, Timestamp(1), true);
    // The change is made in memory all the same; a read-only scope merely does not save it.
    Farm::Instance().crops = 1;
    scope->SendStatObject(std::make_shared<int>(1), std::make_shared<int>(2));
    const SharedLogicResult result = scope->SaveAndDispose();
    EXPECT_EQ(profile.saves, 0);
    EXPECT_EQ(result.Message()->ProfileData, nullptr);
    EXPECT_EQ(profile.sentOld + profile.sentNew, 0);
    EXPECT_FALSE(scope->accumulatedStatistics());

    auto writing = ProfileUpdatingScope::Begin(profile, Command(1), 1, Timestamp(1), false);
    writing->SendStatObject(std::make_shared<int>(1), std::make_shared<int>(2));
    writing->SaveAndDisposeAdmin();
    EXPECT_EQ(profile.saves, 1);
    EXPECT_EQ(profile.sentOld, 1);
    EXPECT_EQ(profile.sentNew, 1);
    try {
        // The scope has already ended through SaveAndDisposeAdmin, so a second end must throw.
        // ADD_FAILURE is reached only if it does not.
        writing->SaveAndDispose();
        ADD_FAILURE();
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Unable to save profile after updating scope have finished");
    }
}

// Suspends a coroutine at each await until the test opens the gate, which lets the test choose how
// two flows interleave.
struct Gate {
    std::coroutine_handle<> waiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiter = handle; }
    void await_resume() const noexcept {}
    // The handle is cleared before the resume because the coroutine may await this gate again and
    // store a new handle, which a later reset would wipe. A coroutine must be waiting when this is
    // called.
    void Open() { std::exchange(waiter, nullptr).resume(); }
};

// Reads the seed of the current scope after each of two pauses; -1 means that the scope changed
// between them.
Task<std::int32_t> HandleAfterGate(std::int32_t seed, Gate& gate) {
    auto scope = RequestScope::Begin(nullptr, seed);
    co_await gate;
    const std::int32_t first = RequestScope::Current()->seed;
    co_await gate;
    co_return first == RequestScope::Current()->seed ? first : -1;
}

TEST_F(RequestScopeTest, InterleavedFlowsEachSeeTheirOwnScope) {
    Gate gateA;
    Gate gateB;
    Task<std::int32_t> a = HandleAfterGate(11, gateA);
    Task<std::int32_t> b = HandleAfterGate(22, gateB);
    // Both flows are paused inside their scopes here, yet neither scope shows in the caller.
    EXPECT_EQ(RequestScope::Current(), nullptr);
    // The order B, A, A, B resumes each flow right after the other one has run, so a scope leaking
    // between them would change a result.
    gateB.Open();
    gateA.Open();
    gateA.Open();
    gateB.Open();
    EXPECT_EQ(a.GetResult(), 11);
    EXPECT_EQ(b.GetResult(), 22);
    EXPECT_EQ(RequestScope::Current(), nullptr);
}

}  // namespace
}  // namespace korv::testing
