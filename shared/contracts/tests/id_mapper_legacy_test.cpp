/*
 * Checks the default values and the member types of two sets of request and token records, v2 and
 * models, so that an accidental change to either breaks here.
 */
#include "shared/contracts/id_mapper_legacy.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace quarnel::idmapper {
namespace {

TEST(IdMapperLegacy, HistoryRequestsAskForBothKindsAscendingFirstFifty) {
    const std::vector<v2::EventType> both{v2::EventType::Link, v2::EventType::Unlink};
    // A const object without an initializer compiles only while its type supplies its own member
    // values or constructor, so these declarations check that too.
    const v2::ProfileInfoHistoryRequest byProfile;
    const v2::GetHistoryByTokenIdWebRequest byTokenId;
    const models::GetHistoryByTokenWebRequest byToken;
    EXPECT_EQ(byProfile.Events, both);
    EXPECT_EQ(byTokenId.Events, both);
    EXPECT_EQ(byToken.Events, both);
    EXPECT_EQ(byToken.Order, v2::OrderBy::Asc);
    EXPECT_EQ(byToken.Offset, 0);
    EXPECT_EQ(byToken.Limit, 50);
}

TEST(IdMapperLegacy, GenerationsDifferInTheTokenKind) {
    // Equal names hide unequal types: TokenInfo::Type is optional text in v2 but a plain enum in
    // models, and a mix-up stops the build.
    static_assert(std::is_same_v<decltype(v2::TokenInfo::Type), std::optional<std::string>>);
    static_assert(std::is_same_v<decltype(models::TokenInfo::Type), platforms::AuthPlatform>);
    static_assert(std::is_same_v<decltype(models::GetTokenRequest::Type), std::optional<platforms::AuthPlatform>>);
    static_assert(std::is_same_v<decltype(models::GetTokenNodeRequest::Type), std::optional<std::string>>);
    EXPECT_FALSE(v2::CreateAccountRequest().Decrypt);
    EXPECT_FALSE(v2::GetProfilesByProfileIdsRequest().InnerId);
    const IdMapperResponse<int> envelope;
    EXPECT_EQ(envelope.Status, 0);
    EXPECT_FALSE(envelope.Error.has_value());
}

}  // namespace
}  // namespace quarnel::idmapper
