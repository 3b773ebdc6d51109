/*
 * Exercises a request from the await that sends it to the answer that completes or fails it. A
 * co_await hands the request to the current sender; the fake sender either holds it until the test
 * calls Answer or runs it at once on the in-memory Garden. The answer's patch goes to the fake
 * profile, its body becomes the response, and the waiting coroutines resume or rethrow. Sender,
 * profile and logger are reached through process-wide pointers, which the fixture clears after
 * each test.
 */
#include "shared/runtime/request_base.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/request_sender.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/runtime/tests/support/fake_request_sender.h"
#include "shared/runtime/tests/support/in_memory_modules.h"

namespace korv::testing {
// The test's own types stay out of the names other test programs of the library use.
namespace {

struct WaterResponse : Response {
    int total = 0;
    BOOST_DESCRIBE_CLASS(WaterResponse, (Response), (total), (), ())
};

class Garden : public Module<Garden> {
public:
    int watered = 0;
    struct Water;
    struct Rest;
};

// Adds the liters; none is a broken rule, more than ten a soft refusal after the change.
struct Garden::Water : Garden::Request<WaterResponse> {
    int liters = 0;
    void Process(Garden& garden, WaterResponse& response) override {
        // Fail throws, so with 0 liters the garden stays untouched. The soft limit is checked
        // after the addition: 10 liters pass, while 20 are refused but still counted.
        if (liters <= 0) Fail("No water", ItemId{7});
        garden.watered += liters;
        if (liters > 10) Response::SilentFailure("Too much water");
        response.total = garden.watered;
    }
    // A field has to be named here to be visible through Boost.Describe.
    BOOST_DESCRIBE_CLASS(Water, (Garden::Request<WaterResponse>), (liters), (), ())
};

struct Garden::Rest : Garden::Request<> {
    void Process(Garden&) override {}
};

class Yard : public Module<Yard> {
public:
    // The route takes this name in place of the class name, so Dig is addressed to Backyard.
    static constexpr std::string_view kModuleName = "Backyard";
    struct Dig : Request<> {
        void Process(Yard&) override {}
    };
};

class Session : public Module<Session> {
public:
    struct AuthRequest : Request<VoidResponse> {
        // Replaces the default SharedLogic service, which makes IsAuth true for the route.
        std::string service() const override { return std::string(MessageRoute::AuthService); }
        void Process(Session&, VoidResponse&) override {}
    };
};

// A request outside every module.
struct Ping : RequestBase<> {};

// A client profile over in-memory modules that counts applied patches.
class FakeClientProfile final : public ClientProfile {
public:
    // The profile makes its own address current, so that has to be unset before the object dies;
    // the fixture's TearDown does this.
    FakeClientProfile() { Profile::SetCurrent(this); }

    std::string id() const override { return "player"; }
    ModuleBase& GetModule(std::type_index type, bool readOnly) override { return store.Get(*this, type, readOnly); }
    Timestamp time() const override { return Timestamp(1000); }
    std::string hash() const override { return hashValue; }
    void setHash(std::string_view value) override { hashValue = std::string(value); }
    // Records just the patch's hash and changes no module, so a test can count applied patches. A
    // refused patch leaves no record.
    void ApplyClientPatch(const ProfileData& patch) override {
        if (failPatches) throw InvalidOperationException("patch refused");
        appliedHashes.push_back(patch.Hash);
    }

    Garden& garden() { return static_cast<Garden&>(GetModule(typeid(Garden), true)); }

    InMemoryModules store;
    std::string hashValue = "start";
    std::vector<std::optional<std::string>> appliedHashes;
    bool failPatches = false;
};

// Awaits the request and records the awaiter's tag when it resumes.
Task<std::shared_ptr<WaterResponse>> AwaitWater(std::shared_ptr<Garden::Water> request, std::vector<int>& order,
                                                 int tag) {
    // The coroutine holds the request by value and so keeps it alive while suspended, but order is
    // a reference and must outlive the task. If the await throws, the tag is not recorded, so a
    // missing tag means a failed await.
    auto response = co_await *request;
    order.push_back(tag);
    co_return response;
}

Task<void> AwaitRest(std::shared_ptr<Garden::Rest> request) { co_await *request; }

// The error an awaiting caller receives.
template <class T>
std::exception_ptr AwaitedError(const Task<T>& task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Exception();
}

// Without a hash the answer has no ProfileData at all, which stands for a server that sends no
// patch.
SharedMessage AnswerWith(int total, std::optional<std::string> patchHash = std::nullopt) {
    WaterResponse body;
    body.total = total;
    SharedMessage answer;
    answer.Id = 4;
    answer.Data = Serialization::Serialize(body);
    if (patchHash) {
        answer.ProfileData = std::make_shared<ProfileData>();
        answer.ProfileData->Hash = patchHash;
    }
    return answer;
}

class RequestBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixture members are built before SetUp, so the profile and the fake sender are already
        // current here. The registry and the flow context are reset so that nothing carries over
        // from an earlier test.
        ModuleBase::ResetRegistry();
        ModuleBase::Register<Garden>();
        Logger::SetCurrent(logger);
        FlowContext::Current() = FlowContext();
    }
    // Runs before the members are destroyed, so the current profile does not point to a dead
    // object.
    void TearDown() override {
        IRequestSender::SetCurrent(nullptr);
        Logger::SetCurrent(nullptr);
        Profile::SetCurrent(nullptr);
    }

    std::shared_ptr<Garden::Water> Water(int liters) {
        auto request = std::make_shared<Garden::Water>();
        request->liters = liters;
        return request;
    }

    std::shared_ptr<MemoryLogger> logger = std::make_shared<MemoryLogger>();
    FakeClientProfile profile;
    std::shared_ptr<FakeRequestSender> sender = FakeRequestSender::Install();
};

TEST_F(RequestBaseTest, RoutesNameServiceModuleAndMethod) {
    struct Case {
        std::shared_ptr<RequestBase<void>> request;
        std::optional<std::string> service, module, method;
    };
    const std::vector<Case> cases = {
        {std::make_shared<Garden::Water>(), "SharedLogic", "Garden", "Water"},
        {std::make_shared<Garden::Rest>(), "SharedLogic", "Garden", "Rest"},
        {std::make_shared<Yard::Dig>(), "SharedLogic", "Backyard", "Dig"},
        {std::make_shared<Session::AuthRequest>(), "Auth", "Session", "AuthRequest"},
        {std::make_shared<Ping>(), "SharedLogic", std::nullopt, "Ping"},
    };
    for (const auto& c : cases) {
        // The method is the request's own type name without the enclosing module. Ping belongs to
        // no module, so that part is absent, not an empty string.
        const MessageRoute route = c.request->Route("1.2.3");
        EXPECT_EQ(route.VersionId, "1.2.3");
        EXPECT_EQ(route.Service, c.service);
        EXPECT_EQ(route.Module, c.module);
        EXPECT_EQ(route.Method, c.method);
        EXPECT_EQ(route.IsAuth(), c.service == "Auth");
    }
    // The version comes from the caller, and a route without one is refused.
    EXPECT_THROW((void)Ping().Route(std::nullopt), ArgumentNullException);
}

TEST_F(RequestBaseTest, AwaitingTwiceSendsOnceAndResumesBothInOrder) {
    auto request = Water(3);
    std::vector<int> order;
    // The first await sends the request and leaves it InQueue; the second finds it there and just
    // joins the waiters.
    auto first = AwaitWater(request, order, 1);
    auto second = AwaitWater(request, order, 2);
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(request->state, RequestBase<>::RequestState::InQueue);
    EXPECT_FALSE(first.IsCompleted());

    sender->Answer(AnswerWith(7, "server-hash"));

    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(first.GetResult()->total, 7);
    // Both awaiters get the same response object, and the patch is applied once, not once per
    // awaiter.
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(request->state, RequestBase<>::RequestState::Completed);
    EXPECT_EQ(profile.appliedHashes, (std::vector<std::optional<std::string>>{"server-hash"}));

    // A completed request is never sent again; awaiting it resumes at once.
    auto third = AwaitWater(request, order, 3);
    EXPECT_EQ(third.GetResult()->total, 7);
    EXPECT_EQ(sender->sent.size(), 1u);
}

TEST_F(RequestBaseTest, FailureAnswerRethrowsTheSameErrorWithItsTypeAndRemoteStack) {
    auto request = Water(3);
    std::vector<int> order;
    auto first = AwaitWater(request, order, 1);
    auto second = AwaitWater(request, order, 2);

    SharedMessage answer;
    answer.Id = 12;
    answer.Error = std::make_shared<SharedError>();
    answer.Error->Type = ErrorType::NotEnoughResources;
    answer.Error->Message = "Not enough Money need 5 amount 3";
    answer.Error->StackTrace = "at Garden.Water.Process()";
    // The error answer carries a patch too, so the empty appliedHashes below shows that a failed
    // request applies none.
    answer.ProfileData = std::make_shared<ProfileData>();
    sender->Answer(answer);

    EXPECT_EQ(request->state, RequestBase<>::RequestState::Error);
    EXPECT_TRUE(profile.appliedHashes.empty());
    const SharedLogicException* seen[2] = {};
    for (int i = 0; i < 2; ++i) {
        try {
            (i == 0 ? first : second).GetResult();
            ADD_FAILURE() << "the await did not throw";
        } catch (const SharedLogicException& error) {
            // The address stays valid after the catch block because the failed tasks still hold
            // the exception.
            seen[i] = &error;
            EXPECT_EQ(error.errorType(), ErrorType::NotEnoughResources);
            EXPECT_STREQ(error.what(), "Not enough Money need 5 amount 3");
            EXPECT_EQ(error.externalStackTrace(), "at Garden.Water.Process()");
            EXPECT_EQ(error.requestId(), 12);
        }
    }
    // Every awaiter sees the very object the request was failed with.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_TRUE(order.empty());
}

TEST_F(RequestBaseTest, AnswersWithoutPatchOrBodyAndLocalRunsLeaveTheProfileAlone) {
    auto rest = std::make_shared<Garden::Rest>();
    auto waiting = AwaitRest(rest);
    sender->Answer(SharedMessage{});
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_NO_THROW(waiting.GetResult());

    auto bodiless = Water(1);
    std::vector<int> order;
    auto typed = AwaitWater(bodiless, order, 1);
    // A missing body gives a default response, not a null one, so total is 0.
    sender->Answer(SharedMessage{});
    ASSERT_NE(typed.GetResult(), nullptr);
    EXPECT_EQ(typed.GetResult()->total, 0);

    // A locally run request already changed the profile: the server's patch is not applied again.
    auto local = Water(2);
    local->clientInfo->executedOffline = true;
    // Success still reads the body, giving a total of 2, but skips the patch because of the flag
    // set above.
    local->Success(AnswerWith(2, "server-hash"));
    EXPECT_EQ(local->GetResult()->total, 2);
    EXPECT_TRUE(profile.appliedHashes.empty());
}

TEST_F(RequestBaseTest, LocalRunGivesSoftFailuresAsResponsesAndBrokenRulesAsAssertions) {
    sender->runLocally = true;
    std::vector<int> order;

    // The sender finishes a local run inside the await, so the task is already complete when the
    // call returns.
    auto fine = AwaitWater(Water(4), order, 1);
    ASSERT_TRUE(fine.IsCompleted());
    EXPECT_TRUE(fine.GetResult()->success());
    EXPECT_EQ(fine.GetResult()->total, 4);
    EXPECT_EQ(profile.hashValue, "local-hash");

    auto soft = AwaitWater(Water(20), order, 2);
    ASSERT_TRUE(soft.IsCompleted());
    EXPECT_FALSE(soft.GetResult()->success());
    // 4 liters from the first request plus 20 from this one: the soft refusal does not undo the
    // change, and it reaches the caller as an ordinary response.
    EXPECT_EQ(profile.garden().watered, 24);
    EXPECT_TRUE(logger->Contains("Too much water"));

    auto broken = AwaitWater(Water(0), order, 3);
    try {
        (void)broken.GetResult();
        ADD_FAILURE() << "the await did not throw";
    } catch (const AssertionException& error) {
        EXPECT_EQ(error.errorType(), ErrorType::Assert);
        EXPECT_EQ(static_cast<int>(error.errorType()), 2002);
        EXPECT_STREQ(error.what(), "No water");
    }
    // Tag 3 is missing because the broken rule arrived as an exception, while the soft failure
    // resumed its awaiter normally.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RequestBaseTest, RequestsThatCannotBeSentOrReadFailTheirAwaiters) {
    // No connection.
    IRequestSender::SetCurrent(nullptr);
    std::vector<int> order;
    // The missing sender shows up as an error stored in the task, which GetResult rethrows.
    auto unsent = AwaitWater(Water(1), order, 1);
    try {
        (void)unsent.GetResult();
        ADD_FAILURE() << "the await did not throw";
    } catch (const SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), ErrorType::NoConnection);
    }

    // A body that is not a document.
    IRequestSender::SetCurrent(sender);
    auto garbled = Water(1);
    auto reading = AwaitWater(garbled, order, 2);
    SharedMessage answer;
    // A BSON document takes at least 5 bytes, so these 3 cannot be read as one. Answer itself
    // returns normally; the error goes to the awaiter.
    answer.Data = Bytes{1, 2, 3};
    sender->Answer(answer);
    EXPECT_THROW((void)reading.GetResult(), SerializationException);
    EXPECT_EQ(garbled->state, RequestBase<>::RequestState::Error);

    // A patch the profile refuses.
    profile.failPatches = true;
    auto refused = AwaitWater(Water(1), order, 3);
    // The body is valid here, so the failure comes from the patch alone, and the profile's own
    // exception type reaches the awaiter.
    sender->Answer(AnswerWith(1, "server-hash"));
    EXPECT_THROW((void)refused.GetResult(), InvalidOperationException);
    EXPECT_TRUE(order.empty());

    // A request not owned by a shared pointer cannot be kept by the connection.
    Garden::Water onStack;
    // A sender is current again, so the refusal comes from the ownership alone. It is thrown
    // straight to the caller, and the request is left in None.
    EXPECT_THROW(RequestClientExtensions::Run(onStack), InvalidOperationException);
    EXPECT_EQ(onStack.state, RequestBase<>::RequestState::None);
}

TEST_F(RequestBaseTest, StatesAndCallbacks) {
    struct Case {
        RequestBase<>::RequestState state;
        bool completed;
    };
    // Completed here means ended either way, so Error counts as well as success.
    for (const Case& c : {Case{RequestBase<>::RequestState::None, false}, Case{RequestBase<>::RequestState::InQueue, false},
                          Case{RequestBase<>::RequestState::Running, false},
                          Case{RequestBase<>::RequestState::Completed, true}, Case{RequestBase<>::RequestState::Error, true}}) {
        Ping ping;
        ping.SetState(c.state);
        EXPECT_EQ(ping.IsCompleted(), c.completed) << static_cast<int>(c.state);
    }

    // A failing callback is logged and the later ones still run, each once.
    auto ping = std::make_shared<Ping>();
    int calls = 0;
    ping->OnCompleted([] { throw InvalidOperationException("handler broke"); });
    ping->OnCompleted([&] { ++calls; });
    ping->Success(SharedMessage{});
    // The request has already succeeded, so this second ending runs no callback again and calls
    // stays at 1.
    ping->Failure(std::make_exception_ptr(InvalidOperationException("late")));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logger->Contains("handler broke"));
}

TEST_F(RequestBaseTest, BodyHoldsOnlyTheRequestFieldsAndBaseRulesRefuse) {
    auto request = Water(5);
    // The state is set to something other than its default first, so it would have a value to show
    // if the base's fields were written.
    request->SetState(RequestBase<>::RequestState::Completed);
    const std::string json = Serialization::ToJsonString(*request);
    EXPECT_NE(json.find("liters"), std::string::npos) << json;
    EXPECT_EQ(json.find("state"), std::string::npos) << json;
    EXPECT_EQ(json.find("response"), std::string::npos) << json;

    Garden::Water copy;
    // The span views the temporary that Serialize returns, which lives until the end of this
    // statement; splitting the line would leave the span dangling.
    Serialization::Deserialize(std::span<const std::uint8_t>(Serialization::Serialize(*request)), copy);
    EXPECT_EQ(copy.liters, 5);

    Ping ping;
    // Ping supplies no Process, so the base rule applies. Its refusal is stored in the task, not
    // thrown by Perform, and comes out at GetResult.
    const Task<void> run = ping.Perform();
    ASSERT_TRUE(run.IsFaulted());
    try {
        run.GetResult();
        ADD_FAILURE() << "the base rule did not refuse";
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "This request cannot be handled by the shared logic");
    }
    // A request outside every module has no target to run on.
    EXPECT_EQ(ping.GetTarget(), nullptr);
}

}  // namespace
}  // namespace korv::testing
