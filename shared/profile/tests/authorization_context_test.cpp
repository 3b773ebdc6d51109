/*
 * Runs the login flow of AuthorizationContext against in-memory fakes and checks which player id,
 * conflict answer or error comes out. A test fills FakeMapping's found list and the repository's
 * levels, calls Run, then reads the result and what the fakes recorded. The token look-up decides
 * the path: no profile leads to a creation, one that lacks the device to a link, two to a conflict
 * answer unless the login names its choice. For a conflict the flow also asks each profile's
 * FakePlayer for its level.
 */
#include "shared/profile/authorization_context.h"

#include <gtest/gtest.h>

#include <map>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/tests/support/session_world.h"

namespace tamrows::testing {
namespace {

namespace v3 = quarnel::idmapper::v3;
using korv::Task;

// Each pair is a token type and its value, as in "Device" and "dev-1". Tokens is optional and must
// be given a value before the loop can add to it.
v3::ProfileWithTokensResponse Profile(std::string id, std::vector<std::pair<std::string, std::string>> tokens) {
    v3::ProfileWithTokensResponse profile;
    profile.GameProfileId = std::move(id);
    profile.Tokens.emplace();
    for (auto& [type, token] : tokens) profile.Tokens->push_back(v3::TokenResponse{0, type, token});
    return profile;
}

// The mapping service: answers a fixed look-up and records creations and links.
class FakeMapping final : public v3::IProfilesService, public v3::IProfileService {
public:
    Task<v3::IdMapperResponse<v3::ProfileList>> GetProfilesByGameProfileIds(std::vector<std::string>,
                                                                           quarnel::CancellationToken) override {
        return Task<v3::IdMapperResponse<v3::ProfileList>>::FromResult(v3::IdMapperResponse<v3::ProfileList>());
    }
    // Keeps the tokens of the latest look-up, replacing earlier ones, and answers with found
    // whatever was asked, so a test must itself keep found in step with its login.
    Task<v3::IdMapperResponse<v3::ProfileList>> GetProfilesByTokens(std::vector<v3::TokenRequest> tokens,
                                                                   quarnel::CancellationToken) override {
        asked = tokens;
        return Task<v3::IdMapperResponse<v3::ProfileList>>::FromResult(v3::IdMapperResponse<v3::ProfileList>(found));
    }
    Task<v3::IdMapperResponse<v3::ProfilePtr>> CreateProfile(v3::CreateProfileRequest request,
                                                            quarnel::CancellationToken) override {
        created.push_back(request);
        // The failure travels as a normally completed task carrying an ErrorResponse, not as an
        // exception, so the flow has to look into the response to notice it.
        if (createFails) {
            auto error = std::make_shared<v3::ErrorResponse>();
            error->Message = "unavailable";
            return Task<v3::IdMapperResponse<v3::ProfilePtr>>::FromResult(v3::IdMapperResponse<v3::ProfilePtr>(error));
        }
        return Answer();
    }
    Task<v3::IdMapperResponse<v3::ProfilePtr>> LinkProfile(std::optional<std::string> id, std::vector<v3::TokenRequest>,
                                                          quarnel::CancellationToken) override {
        linked.push_back(id.value_or(""));
        return Answer();
    }
    Task<v3::IdMapperResponse<v3::ProfilePtr>> UnlinkProfile(std::optional<std::string>, std::vector<v3::TokenRequest>,
                                                            quarnel::CancellationToken) override {
        return Answer();
    }
    Task<v3::IdMapperResponse<v3::ProfilePtr>> GetProfileById(std::int32_t, quarnel::CancellationToken) override {
        return Answer();
    }
    Task<v3::IdMapperResponse<v3::ProfilePtr>> GetProfileByGameProfileId(std::optional<std::string>,
                                                                        quarnel::CancellationToken) override {
        return Answer();
    }
    Task<v3::IdMapperResponse<v3::ProfilePtr>> GetProfileByToken(std::optional<std::string>, std::optional<std::string>,
                                                                quarnel::CancellationToken) override {
        return Answer();
    }
    Task<v3::IdMapperResponse<v3::NoData>> DeleteProfileByGameProfileId(std::optional<std::string>,
                                                                       quarnel::CancellationToken) override {
        return Task<v3::IdMapperResponse<v3::NoData>>::FromResult(v3::IdMapperResponse<v3::NoData>());
    }

    static Task<v3::IdMapperResponse<v3::ProfilePtr>> Answer() {
        return Task<v3::IdMapperResponse<v3::ProfilePtr>>::FromResult(
            v3::IdMapperResponse<v3::ProfilePtr>(std::make_shared<v3::ProfileWithTokensResponse>()));
    }

    // Starts as an empty list, so a test that sets nothing takes the path of an unknown player.
    v3::ProfileList found = std::vector<v3::ProfileWithTokensResponse>();
    bool createFails = false;
    std::vector<v3::TokenRequest> asked;
    std::vector<v3::CreateProfileRequest> created;
    std::vector<std::string> linked;
};

// A stored player answering the basic-facts request with its level; a negative level answers an
// error of that type instead. Keeps the game-session times of the commands it was sent.
class FakePlayer final : public korv::IPlayerReadonlyContext {
public:
    // A player is made anew for each look-up, so the times go into the repository's vector, which
    // outlasts it; the repository has to live longer than its players.
    FakePlayer(std::int32_t level, std::vector<std::int32_t>& times) : level(level), times(times) {}
    Task<std::string> GetId() override { return Task<std::string>::FromResult(std::string()); }
    Task<std::string> GetName() override { return Task<std::string>::FromResult(std::string()); }
    Task<korv::SharedLogicResult> Handle(std::shared_ptr<korv::SharedMessage> message, std::int32_t) override {
        EXPECT_EQ(message->Route->Module, "Status");
        EXPECT_EQ(message->Route->Method, "QueryBasicInfo");
        times.push_back(message->GameSessionTime);
        auto answer = std::make_shared<korv::SharedMessage>();
        // Differs from the 42 passed by Run, so a conflict answer with the id 42 cannot have
        // copied this one.
        answer->Id = 9;
        // The sign carries the choice: a level of 7 is sent back as facts, while minus the number
        // of UserBanned is negated back into UserBanned. This works for error types with a number
        // above 0, since a level of 0 counts as facts.
        if (level < 0) {
            answer->Error = std::make_shared<korv::SharedError>();
            answer->Error->Type = static_cast<korv::ErrorType>(-level);
            answer->Error->Message = "no facts";
        } else {
            BasicProfileInfo info;
            info.level = level;
            answer->Data = korv::Serialization::Serialize(info);
        }
        return Task<korv::SharedLogicResult>::FromResult(korv::SharedLogicResult(answer));
    }
    std::int32_t level;
    std::vector<std::int32_t>& times;
};

class FakeRepository final : public korv::IPlayerProfileReadonlyRepository {
public:
    Task<std::shared_ptr<korv::IPlayerReadonlyContext>> GetPlayerContext(const std::string& id, const korv::StringVersion&,
                                                                         korv::CancellationToken) override {
        // The call to at throws std::out_of_range for an id without a level, so asking for a
        // player the test did not set up is noticed.
        return Task<std::shared_ptr<korv::IPlayerReadonlyContext>>::FromResult(
            std::static_pointer_cast<korv::IPlayerReadonlyContext>(std::make_shared<FakePlayer>(levels.at(id), times)));
    }
    std::map<std::string, std::int32_t> levels;
    std::vector<std::int32_t> times;
};

class AuthorizationContextTest : public ::testing::Test {
protected:
    // The member initializers below have run before this body starts, so mapping and repository
    // are set. One FakeMapping serves both interfaces, which puts look-ups, creations and links in
    // the same record.
    AuthorizationContextTest() {
        services.Add<v3::IProfilesService>(mapping);
        services.Add<v3::IProfileService>(mapping);
        services.Add<korv::IPlayerProfileReadonlyRepository>(repository);
        repository->levels = {{"A", 7}, {"B", 3}};
    }
    // Cheats is a static switch that one test turns on; the reset also runs when that test ends
    // early on a failed assertion.
    void TearDown() override { korv::BuildVersion::Cheats = false; }

    // Starts from a device login and overwrites type and id, so the flow asks for two tokens:
    // Googleplay with g-1 and Device with dev-1.
    static AuthData SocialLogin() {
        AuthData auth = AuthData::Device("dev-1");
        auth.authType = static_cast<std::int32_t>(AuthPlatform::Googleplay);
        auth.authId = "g-1";
        return auth;
    }
    // Failures of the flow leave here as exceptions, which the tests catch. The 42 is the message
    // id that a conflict answer must carry.
    std::optional<korv::AuthorizationData> Run(const AuthData& auth) {
        AuthorizationContext context(services);
        return context.GetProfileId(auth, true, 42).GetResult();
    }

    SessionWorld world;
    korv::ServiceCollection services;
    std::shared_ptr<FakeMapping> mapping = std::make_shared<FakeMapping>();
    std::shared_ptr<FakeRepository> repository = std::make_shared<FakeRepository>();
};

TEST_F(AuthorizationContextTest, TwoProfilesAnswerAConflictInTheServicesOrder) {
    // The look-up asks for Googleplay first and Device second, while the service answers with the
    // device's profile first. The conflict must list A before B, so its order follows the answer
    // and not the request.
    mapping->found = std::vector{Profile("A", {{"Device", "dev-1"}}), Profile("B", {{"Googleplay", "g-1"}})};
    const auto result = Run(SocialLogin());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->PlayerId);
    ASSERT_TRUE(result->ResponseMessage);
    EXPECT_EQ(result->ResponseMessage->Id, 42);
    AuthResponseData answer;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(*result->ResponseMessage->Data), answer);
    ASSERT_TRUE(answer.profileConflict);
    ASSERT_EQ(answer.profileConflict->size(), 2u);
    EXPECT_EQ((*answer.profileConflict)[0].id, "A");
    EXPECT_EQ((*answer.profileConflict)[0].platform, AuthPlatform::Device);
    EXPECT_EQ((*answer.profileConflict)[0].level, 7);
    EXPECT_EQ((*answer.profileConflict)[1].id, "B");
    EXPECT_EQ((*answer.profileConflict)[1].platform, AuthPlatform::Googleplay);
    EXPECT_EQ((*answer.profileConflict)[1].level, 3);
    ASSERT_EQ(mapping->asked.size(), 2u);
    EXPECT_EQ(mapping->asked[0].Type, "Googleplay");
    EXPECT_EQ(mapping->asked[1].Type, "Device");
}

TEST_F(AuthorizationContextTest, ConflictFactsAreAskedAtTheGameTimeAndAnErrorAnswerFailsTheLogin) {
    SessionWorld::SetRealTime(1234);
    mapping->found = std::vector{Profile("A", {{"Device", "dev-1"}}), Profile("B", {{"Googleplay", "g-1"}})};
    ASSERT_TRUE(Run(SocialLogin()));
    // One entry per conflicting profile: both players are asked, each with the real time set above
    // as the session time.
    EXPECT_EQ(repository->times, (std::vector<std::int32_t>{1234, 1234}));

    // FakePlayer turns the negative level into an error answer. The flow must raise it with the
    // same type and keep its message, rather than offer a conflict without B's facts.
    repository->levels["B"] = -static_cast<std::int32_t>(korv::ErrorType::UserBanned);
    try {
        Run(SocialLogin());
        ADD_FAILURE() << "an error answer was read as facts";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::UserBanned);
        EXPECT_NE(std::string(error.what()).find("no facts"), std::string::npos) << error.what();
    }
}

TEST_F(AuthorizationContextTest, AChosenProfileIsReturnedAndLinkedOrRefusedWhenUnreachable) {
    mapping->found = std::vector{Profile("A", {{"Device", "dev-1"}}), Profile("B", {{"Googleplay", "g-1"}})};
    AuthData auth = SocialLogin();
    // Naming one of the found profiles turns the conflict into a login, and B is the one profile
    // linked.
    auth.profileId = "B";
    const auto chosen = Run(auth);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->PlayerId, "B");
    EXPECT_EQ(mapping->linked, std::vector<std::string>{"B"});

    // C is not in found, so the login must end with an error instead of accepting an id that the
    // tokens do not lead to.
    auth.profileId = "C";
    try {
        Run(auth);
        ADD_FAILURE() << "an unreachable profile was accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Must select one of the available profiles");
    }
}

TEST_F(AuthorizationContextTest, AnUnknownPlayerGetsANewIdOrTheLoginFailsWhenTheMappingCannotCreateIt) {
    // With found empty the flow makes an id of 24 characters, and the same id has to reach the
    // mapping service, or a later look-up could not lead back to this player.
    const auto created = Run(AuthData::Device("dev-1"));
    ASSERT_TRUE(created && created->PlayerId);
    EXPECT_EQ(created->PlayerId->size(), 24u);
    ASSERT_EQ(mapping->created.size(), 1u);
    EXPECT_EQ(mapping->created[0].GameProfileId, created->PlayerId);

    mapping->createFails = true;
    try {
        Run(AuthData::Device("dev-1"));
        ADD_FAILURE() << "the login went on with an unmapped player id";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::ExternalServiceException);
    }
}

TEST_F(AuthorizationContextTest, ASocialTokenOfOneProfileLinksTheDeviceToIt) {
    // One profile matches although the login carries two tokens, so no conflict arises and the
    // link ties the unmatched device dev-1 to A.
    mapping->found = std::vector{Profile("A", {{"Googleplay", "g-1"}})};
    const auto result = Run(SocialLogin());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->PlayerId, "A");
    EXPECT_EQ(mapping->linked, std::vector<std::string>{"A"});
}

TEST_F(AuthorizationContextTest, DirectLoginOnlyInDeveloperBuilds) {
    try {
        Run(AuthData::Direct("p-9"));
        ADD_FAILURE() << "a direct login was allowed";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::PermissionsError);
    }
    korv::BuildVersion::Cheats = true;
    const auto result = Run(AuthData::Direct("p-9"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->PlayerId, "p-9");
    // Covers both runs above: neither the refused nor the accepted direct login looked up tokens.
    EXPECT_TRUE(mapping->asked.empty());
}

}  // namespace
}  // namespace tamrows::testing
