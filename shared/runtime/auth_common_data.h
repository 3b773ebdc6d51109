#pragma once

#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"

namespace korv {

// The login identity a host may pass along with a session: the token kind and id, and whether
// the account is a test account. A plain record; the shared logic reads none of its fields.
struct AuthCommonData {
    std::optional<std::string> authTokenType;
    std::optional<std::string> authTokenId;
    bool cheater = false;
    BOOST_DESCRIBE_CLASS(AuthCommonData, (), (authTokenType, authTokenId, cheater), (), ())
};

}  // namespace korv

template <>
struct korv::SerializationTraits<korv::AuthCommonData> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
