#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// The shape of a statistics event in an HTTP body; nothing in the shared logic creates one.
struct HttpEvent {
    std::optional<std::string> event_type;
    std::optional<std::string> event_action;
    std::optional<std::string> event_detail;
    float amount = 0;
    std::optional<std::string> player_id;
    std::optional<std::string> platform;
    std::optional<std::string> uuid;
    std::int64_t timestamp = 0;
    std::optional<std::string> app_version;
};
BOOST_DESCRIBE_STRUCT(HttpEvent, (),
                      (event_type, event_action, event_detail, amount, player_id, platform, uuid, timestamp, app_version))

// An HttpEvent under its event name.
struct HttpEventWrap {
    std::optional<std::string> event;
    HttpEvent data;
};
BOOST_DESCRIBE_STRUCT(HttpEventWrap, (), (event, data))

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::HttpEvent> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true, .valueType = true};
};
template <>
struct korv::SerializationTraits<tamrows::HttpEventWrap> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true, .valueType = true};
};
