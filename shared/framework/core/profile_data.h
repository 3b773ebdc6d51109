#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/core/slot_map.h"
#include "shared/framework/versioning/string_version.h"

namespace korv {

using Bytes = std::vector<std::uint8_t>;

// Searchable meta information of a stored profile: the serialized profile meta information.
struct AdditionalInfo {
    std::optional<std::string> Info;
};

// A whole profile or a patch of one: module name to the module's BSON document.
struct ProfileData {
    std::optional<std::string> Id;
    // The profile hash of this state.
    std::optional<std::string> Hash;
    // The shared-logic package version that wrote it.
    std::optional<StringVersion> Version;
    bool IsCheater = false;
    // Slot-ordered like the runtime dictionary the stored form was written from, so modules keep
    // their order from reading to writing.
    SlotMap<std::string, Bytes> Data;
    std::shared_ptr<::korv::AdditionalInfo> AdditionalInfo;

    // The module's bytes, or null when the name is absent.
    const Bytes* operator[](std::string_view moduleName) const;
    // Adds or replaces the module's bytes.
    void Set(const std::string& moduleName, Bytes bytes) { Data[moduleName] = std::move(bytes); }
};

struct ProfileAdditionalInfo {
    std::optional<std::string> Id;
    std::shared_ptr<::korv::AdditionalInfo> AdditionalInfo;
};

struct ProfileAdditionalInfoResults {
    std::vector<ProfileAdditionalInfo> Results;
    std::string Cursor;
};

}  // namespace korv
