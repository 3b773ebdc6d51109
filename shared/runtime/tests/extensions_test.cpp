/*
 * Sends a typed request through a player context and checks both directions: the message built
 * from it and the response or exception made from the answer. The fake context records the message
 * and returns a prepared one in a finished task, so GetResult has nothing to wait for. The same
 * context serves all calls, with its answer changed between them.
 */
#include "shared/runtime/extensions.h"

#include <gtest/gtest.h>

#include "shared/framework/core/game_clock.h"
#include "shared/runtime/response.h"
#include "shared/runtime/tests/support/profile_test_world.h"

namespace korv::testing {
namespace {

// A player context that keeps the command it was sent and answers a prepared message.
class AnsweringContext final : public IPlayerReadonlyContext {
public:
    Task<std::string> GetId() override { return Task<std::string>::FromResult(std::string()); }
    Task<std::string> GetName() override { return Task<std::string>::FromResult(std::string()); }
    Task<SharedLogicResult> Handle(std::shared_ptr<SharedMessage> message, std::int32_t) override {
        // Kept so that the test can inspect the route, time and payload after the call.
        sent = std::move(message);
        return Task<SharedLogicResult>::FromResult(SharedLogicResult(answer));
    }
    std::shared_ptr<SharedMessage> sent;
    std::shared_ptr<SharedMessage> answer = std::make_shared<SharedMessage>();
};

TEST(ExtensionsTest, ARequestRunsThroughAPlayerContextAndAnswersItsTypedResponse) {
    ProfileWorld world;
    GameClock::SetDeviceClock([] { return std::int64_t{4321}; });
    // Used when no version is passed. It has no part after a dash, so it is sent as "2.3.4-0"; an
    // explicit "9.9" goes out as given.
    BuildVersion::stringVersion = StringVersion("2.3.4");
    AnsweringContext context;
    VoidResponse failed;
    failed.fail = true;
    context.answer->Data = Serialization::Serialize(failed);

    struct Case {
        std::optional<std::string> versionId;
        const char* expectedVersion;
    };
    for (const Case& c : {Case{"9.9", "9.9"}, Case{std::nullopt, "2.3.4-0"}}) {
        const VoidResponse read = Extensions::Request<VoidResponse>(context, Status::Ping(), c.versionId).GetResult();
        EXPECT_TRUE(read.fail);
        ASSERT_TRUE(context.sent && context.sent->Route);
        EXPECT_EQ(context.sent->Route->VersionId, c.expectedVersion);
        EXPECT_EQ(context.sent->Route->Service, "SharedLogic");
        EXPECT_EQ(context.sent->Route->Module, "Status");
        EXPECT_EQ(context.sent->Route->Method, "Ping");
        // The message is stamped from the device clock set above.
        EXPECT_EQ(context.sent->GameSessionTime, 4321);
        ASSERT_TRUE(context.sent->Data);
        EXPECT_EQ(*context.sent->Data, Serialization::Serialize(Status::Ping()));
    }

    // An error answer fails with its type, message and id; a NoError record is no error.
    context.answer->Id = 17;
    context.answer->Error = std::make_shared<SharedError>();
    // The presence of an error record is not enough to fail a request; its type decides. The
    // answer's data is still read here.
    context.answer->Error->Type = ErrorType::NoError;
    EXPECT_TRUE(Extensions::Request<VoidResponse>(context, Status::Ping(), "1").GetResult().fail);
    context.answer->Error->Type = ErrorType::UserBanned;
    context.answer->Error->Message = "User banned";
    try {
        Extensions::Request<VoidResponse>(context, Status::Ping(), "1").GetResult();
        ADD_FAILURE() << "the error answer was read as a response";
    } catch (const SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), ErrorType::UserBanned);
        EXPECT_EQ(error.requestId(), 17);
        EXPECT_NE(std::string(error.what()).find("User banned"), std::string::npos) << error.what();
    }
    // The version and clock are static, so they are put back for the tests that run after this
    // one.
    BuildVersion::stringVersion.reset();
    GameClock::SetDeviceClock({});
}

}  // namespace
}  // namespace korv::testing
