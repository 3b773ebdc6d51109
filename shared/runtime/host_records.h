#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shared/contracts/admin.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/shared_logic_result.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/versioning/string_version.h"

// Records the backend host exchanges with the shared logic beside the messages themselves:
// sessions, the login answer, the deployed package, server-wide data and profile searches.
namespace korv {

// The answer to an administrative message: the message and the result of applying it.
struct PlayerAdminSharedResultMessage {
    std::shared_ptr<quarnel::admin::PlayerAdminSharedMessage> Message;
    std::shared_ptr<PlayerAdminUpdateResult> Result;
};

// Extra data the host passes when a session starts.
struct StartSessionData {
    Bytes ExtraData;
};

enum class PlayerSessionState : std::int32_t { Offline = 0, Online = 1 };

// The host's record of a player's session.
struct PlayerSessionInformation {
    Guid ActiveSession;
    Guid PreviousSession;
    PlayerSessionState State = PlayerSessionState::Offline;
    Bytes UserData;
    std::optional<std::string> Ip;
};

// The answer of the login step: the player the login resolved to and the answer message.
struct AuthorizationData {
    std::optional<std::string> PlayerId;
    std::shared_ptr<SharedMessage> ResponseMessage;
};

// The deployed shared-logic package.
struct SharedLogicPackageInfo {
    Guid Id;
    std::optional<std::string> Name;
    std::optional<StringVersion> Version;
    std::vector<std::string> Tags;
    std::map<std::string, std::string> Properties;
    std::optional<std::string> Hash;
    bool IsHidden = false;
};

struct SharedLogicInfo {
    std::shared_ptr<SharedLogicPackageInfo> PackageInfo;
};

// One serialized object with the name of its class.
struct SerializedTypeData {
    std::optional<std::string> Type;
    Bytes Data;
};

// One versioned block of server-wide data.
struct DataBucket {
    std::optional<StringVersion> Version;
    Guid Id;
    std::shared_ptr<SerializedTypeData> Data;
    std::uint32_t Generation = 0;
};

enum class SortDirection : std::int32_t { Ascending = 1, Descending = 2 };

// A value compared in a profile search.
using SearchValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// A query over the additional information of stored profiles. Every field starts empty; the static
// builders each return a model with one field filled.
struct SearchProfileInfoModel {
    std::map<std::string, SearchValue> EqualExpressions;
    std::map<std::string, SearchValue> NotEqualsExpressions;
    std::map<std::string, SearchValue> GreaterThanExpressions;
    std::map<std::string, SearchValue> GreaterEqualsExpressions;
    std::map<std::string, SearchValue> LessThanExpressions;
    std::map<std::string, SearchValue> LessEqualsExpressions;
    std::map<std::string, std::vector<SearchValue>> InExpressions;
    std::map<std::string, std::string> RegexExpressions;
    std::vector<SearchProfileInfoModel> AndExpressions;
    std::vector<SearchProfileInfoModel> OrExpressions;

    static SearchProfileInfoModel Equals(const std::string& field, SearchValue value);
    static SearchProfileInfoModel NotEquals(const std::string& field, SearchValue value);
    static SearchProfileInfoModel Greater(const std::string& field, SearchValue value);
    static SearchProfileInfoModel GreaterEquals(const std::string& field, SearchValue value);
    static SearchProfileInfoModel Less(const std::string& field, SearchValue value);
    static SearchProfileInfoModel LessEquals(const std::string& field, SearchValue value);
    static SearchProfileInfoModel In(const std::string& field, std::vector<SearchValue> values);
    static SearchProfileInfoModel Regex(const std::string& field, std::string pattern);
    static SearchProfileInfoModel And(std::vector<SearchProfileInfoModel> models);
    static SearchProfileInfoModel Or(std::vector<SearchProfileInfoModel> models);
};

}  // namespace korv
