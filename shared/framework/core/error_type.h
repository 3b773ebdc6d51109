#pragma once

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

namespace korv {

// Error codes carried in SharedError between client and server; the numbers travel on the wire.
enum class ErrorType : std::int32_t {
    NoError = 0,
    Disconnected = 1,
    DemandReconnect = 2,
    PayloadTooLarge = 3,
    UpdateRequired = 4,
    UserBanned = 5,
    ExternalServiceException = 6,
    Maintenance = 7,
    AccountInvalid = 8,
    SLNotReady = 9,
    DataUpdate = 1000,
    ConcurrentConnection = 1001,
    NotAuthenticated = 1002,
    MethodNotExists = 1003,
    AuthDesync = 1004,
    NotEnoughResources = 2000,
    NotReady = 2001,
    Assert = 2002,
    ItemIdError = 2003,
    PrerequisitesError = 2004,
    PermissionsError = 2005,
    InvalidObject = 2006,
    NonFatal = 2007,
    UnknownException = 3000,
    NullReferenceException = 3001,
    OutOfBoundsException = 3002,
    KeyNotFoundException = 3003,
    UnknownLocalError = 4000,
    NoConnection = 4001,
    ErrorWithCustomJsonMessage = 9000,
};

BOOST_DESCRIBE_ENUM(ErrorType, NoError, Disconnected, DemandReconnect, PayloadTooLarge, UpdateRequired, UserBanned,
                    ExternalServiceException, Maintenance, AccountInvalid, SLNotReady, DataUpdate,
                    ConcurrentConnection, NotAuthenticated, MethodNotExists, AuthDesync, NotEnoughResources,
                    NotReady, Assert, ItemIdError, PrerequisitesError, PermissionsError, InvalidObject, NonFatal,
                    UnknownException, NullReferenceException, OutOfBoundsException, KeyNotFoundException,
                    UnknownLocalError, NoConnection, ErrorWithCustomJsonMessage)

// The member name of an error type ("ConcurrentConnection"); for a number that names no member,
// the number in decimal, as the runtime prints an undefined enumeration value.
std::string ErrorTypeName(ErrorType type);

}  // namespace korv
