/*
 * Exercises the types that carry errors, routes, results and services. A SharedError is built from
 * an exception pointer, or filled by hand and turned into a SharedLogicException with a request
 * id, which Restore can rebuild. The remaining tests check that MessageRoute and SharedLogicResult
 * refuse missing arguments, and that Resolve tells a null provider from an unregistered service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/framework/core/message_route.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/shared_logic_result.h"
#include "shared/framework/core/system_errors.h"

namespace korv {
namespace {

TEST(SharedLogicExceptionTest, MissingMessageBecomesTypeNameAndDataHoldsFields) {
    const SharedLogicException error(ErrorType::ConcurrentConnection);
    EXPECT_STREQ(error.what(), "ConcurrentConnection");
    EXPECT_EQ(error.requestId(), -1);
    // Data() holds the fields as variants keyed by name, with the enum stored as its number.
    EXPECT_EQ(std::get<std::int32_t>(error.Data().at("errorType")), 1001);
    EXPECT_EQ(std::get<std::int32_t>(error.Data().at("requestId")), -1);
    // A missing trace still has an entry, held as monostate, so at() finds the key.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(error.Data().at("externalStackTrace")));
}

TEST(SharedLogicExceptionTest, RestoreAndRemoteTrace) {
    // With no fields in the data, type and id fall back to NoError and -1 and nothing is thrown.
    const auto restored = SharedLogicException::Restore("lost", ExceptionData{});
    EXPECT_EQ(restored.errorType(), ErrorType::NoError);
    EXPECT_EQ(restored.requestId(), -1);

    SharedError record;
    record.Type = ErrorType::Assert;
    record.Message = "bad";
    record.StackTrace = "at Server";
    const SharedLogicException received(record, 17);
    const auto again = SharedLogicException::Restore(received);
    EXPECT_EQ(again.errorType(), ErrorType::Assert);
    EXPECT_EQ(again.requestId(), 17);
    EXPECT_STREQ(again.what(), "bad");
    // The record's trace gains a closing marker line, and it must appear once even though the
    // exception went through Restore.
    EXPECT_EQ(again.StackTrace(), "at Server\n--- End of stack trace from server ---\n");
}

TEST(SharedErrorTest, ErrorTypeFromExceptionKind) {
    // Holding each error as an exception_ptr lets one table mix exception types without losing the
    // real type that the mapping depends on.
    struct Case {
        std::exception_ptr error;
        ErrorType type;
        std::string message;
    };
    // Timestamp(86400 + 3661) is one day, one hour, one minute and one second after the start of
    // 1970, hence 01/02/1970 01:01:01 with the month first. IndexOutOfRangeException maps to
    // UnknownException, while ArgumentOutOfRangeException maps to OutOfBoundsException and passes
    // on its message without the parameter name.
    const Case cases[] = {
        {std::make_exception_ptr(NotReadyException(Timestamp(86400 + 3661))), ErrorType::NotReady,
         "Will be ready at 01/02/1970 01:01:01"},
        {std::make_exception_ptr(ArgumentOutOfRangeException("index", "out")), ErrorType::OutOfBoundsException, "out"},
        {std::make_exception_ptr(IndexOutOfRangeException()), ErrorType::UnknownException,
         "Index was outside the bounds of the array."},
        {std::make_exception_ptr(NullReferenceException()), ErrorType::NullReferenceException,
         "Object reference not set to an instance of an object."},
        {std::make_exception_ptr(KeyNotFoundException("key")), ErrorType::KeyNotFoundException, "key"},
        {std::make_exception_ptr(ItemNotFoundException()), ErrorType::ItemIdError, "Item not found"},
        {std::make_exception_ptr(UnexpectedDisconnectException()), ErrorType::Disconnected, "Disconnected"},
        {std::make_exception_ptr(NotAuthenticatedException()), ErrorType::NotAuthenticated, "Authentication required"},
        {std::make_exception_ptr(AssertionException("rule")), ErrorType::Assert, "rule"},
    };
    for (const Case& c : cases) {
        const SharedError record(c.error);
        EXPECT_EQ(record.Type, c.type) << c.message;
        EXPECT_EQ(record.Message, c.message);
        // Two exception_ptr values are equal only when they refer to the same exception object, so
        // the record must keep the original and not a copy.
        EXPECT_EQ(record.Exception, c.error);
    }
}

TEST(MessageRouteTest, ChecksVersionAndServiceOnly) {
    struct Case {
        std::optional<std::string> version;
        std::optional<std::string> service;
        const char* param;
        const char* message;
    };
    // Blank text counts as missing, just like nullopt. The version cases carry a good service and
    // the reverse, so each row can fail for one reason only.
    const Case failing[] = {
        {"   ", "Game", "versionId", "The game version is missed."},
        {std::nullopt, "Game", "versionId", "The game version is missed."},
        {"1.0-1", "", "service", "The first SharedMessage route part is missed."},
        {"1.0-1", "\t", "service", "The first SharedMessage route part is missed."},
    };
    for (const Case& c : failing) {
        // EXPECT_THROW would check only the type; catching the error by hand gives access to its
        // parameter name and message. ADD_FAILURE covers a constructor that does not throw.
        try {
            MessageRoute route(c.version, c.service, "M", "N");
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), c.param);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // The last two route parts may be empty, as only version and service are checked.
    const MessageRoute route("1.0-1", "Auth", "", "");
    EXPECT_TRUE(route.IsAuth());
}

TEST(SharedLogicResultTest, RequiresMessage) {
    EXPECT_THROW(SharedLogicResult(nullptr), ArgumentNullException);
    const SharedLogicResult result(std::make_shared<SharedMessage>(), true);
    EXPECT_TRUE(result.ForceUpdate);
    EXPECT_TRUE(result.Message()->IsOk());
}

// Its name and its place in the anonymous namespace appear in the error text expected below, so
// renaming or moving it breaks that check. The id of 3 shows that Resolve returns a usable
// instance.
struct Billing {
    int id = 3;
};

TEST(ServiceProviderTest, ResolveChecksProviderAndRegistration) {
    ServiceCollection services;
    EXPECT_THROW(ServiceProviderServiceExtensions::Resolve<Billing>(nullptr), ArgumentNullException);
    try {
        ServiceProviderServiceExtensions::Resolve<Billing>(&services);
        ADD_FAILURE();
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "No service for type 'korv::(anonymous namespace)::Billing' has been registered.");
    }
    services.Add(std::make_shared<Billing>());
    EXPECT_EQ(ServiceProviderServiceExtensions::Resolve<Billing>(&services)->id, 3);
}

}  // namespace
}  // namespace korv
