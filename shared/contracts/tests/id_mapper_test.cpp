/*
 * Checks how a v3 response is built from data, from an error or from nothing, and which defaults
 * the related records start with. The empty form of Data depends on its type: a null pointer, an
 * empty optional or the number 0. For numbers, IsSuccess is therefore what tells a failure from a
 * real 0.
 */
#include "shared/contracts/id_mapper.h"

#include <gtest/gtest.h>

namespace quarnel::idmapper::v3 {
namespace {

TEST(IdMapperResponse, DataAndErrorConstructors) {
    const IdMapperResponse<ProfilePtr> success(std::make_shared<ProfileWithTokensResponse>());
    EXPECT_TRUE(success.IsSuccess);
    EXPECT_TRUE(success.Data);
    EXPECT_FALSE(success.Error);

    auto error = std::make_shared<ErrorResponse>();
    error->ErrorCode = ErrorCode::Conflict;
    const IdMapperResponse<ProfilePtr> failedRecord(error);
    EXPECT_FALSE(failedRecord.IsSuccess);
    EXPECT_FALSE(failedRecord.Data);
    EXPECT_EQ(failedRecord.Error, error);

    const IdMapperResponse<ProfileList> failedList(error);
    EXPECT_FALSE(failedList.Data.has_value());
    const IdMapperResponse<std::int32_t> failedNumber(error);
    EXPECT_EQ(failedNumber.Data, 0);

    // With neither data nor error the response still counts as failed, so a failure does not
    // guarantee an Error to read.
    const IdMapperResponse<ProfileList> nothing;
    EXPECT_FALSE(nothing.IsSuccess);
    EXPECT_FALSE(nothing.Error);
}

TEST(IdMapperRecords, DefaultsAndProfileSubstitution) {
    const PaginationRequest pagination;
    EXPECT_EQ(pagination.Page, 1);
    EXPECT_EQ(pagination.PageSize, 100);
    const ErrorResponse error;
    ASSERT_TRUE(error.Errors.has_value());
    EXPECT_TRUE(error.Errors->empty());

    HistoryEventResponse event;
    auto profile = std::make_shared<ProfileWithTokensResponse>();
    profile->Tokens = std::vector<TokenResponse>{{7, "Device", "d1"}};
    event.Profile = profile;
    // The cast to a reference throws std::bad_cast if Profile does not point to the derived
    // record.
    EXPECT_EQ(dynamic_cast<ProfileWithTokensResponse&>(*event.Profile).Tokens->front().Id, 7);

    const IdMapperException failure(409, std::string(idmapper::ErrorCode::ProfileAlreadyExist), "exists");
    EXPECT_EQ(failure.ErrorCode(), "50208");
    EXPECT_FALSE(failure.Errors.has_value());
}

}  // namespace
}  // namespace quarnel::idmapper::v3
