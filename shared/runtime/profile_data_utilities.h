#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/core/profile_data.h"

namespace korv {

// Copies, prints and compares whole profile records module by module. The comparison is the
// client's desync check: its own patch of a request against the server's patch of it. Stateless;
// any thread.
class ProfileDataUtilities {
public:
    // A new record with the same Id, Hash, Version and IsCheater and its own map of the same module
    // entries; AdditionalInfo is not copied.
    static ProfileData Clone(const ProfileData& profileData);

    // "Profile id:<id> hash: <hash>" and then one line per module in map order, "<name> :: <debug
    // text of its bytes>"; every line ends with a line break.
    static std::string ToString(const ProfileData& profile);

    // Every module whose bytes differ between `a` and `other` (equal as BSON data: same length,
    // and equal bytes or the same elements in any order), as "Difference in <name>:" blocks with a
    // row per side named `thisName` and `otherName`. A module only `a` holds gets a third row
    // "original" with that module of `profile` ("<none>" when absent); a module only `other` holds
    // shows "<none>" for `a`. Modules named in `ignore` are skipped on both sides; id, hash,
    // version and flags are not compared. Nothing when the modules agree.
    static std::optional<std::string> CompareDiff(const ProfileData& a, const ProfileData& other,
                                                  const ProfileData* profile, std::string_view thisName,
                                                  std::string_view otherName,
                                                  std::span<const std::string> ignore = {});

    // The names of the modules whose bytes are not identical (stricter than CompareDiff: the same
    // elements in another order differ too) or that only one side holds: a's in its order, then
    // those only `other` holds in its order. Modules named in `ignore` are left out.
    static std::vector<std::string> DifferingModules(const ProfileData& a, const ProfileData& other,
                                                     std::span<const std::string> ignore = {});

    // Appends one difference block to `builder` (created on first use): "Difference in <field>:",
    // then "<thisName>: <thisData>", "<otherName>: <otherData>" and, when `thirdName` is given,
    // "<thirdName>: <thirdData>", each line ending with a line break.
    static void AppendDiff(std::optional<std::string>& builder, std::string_view field, std::string_view thisName,
                           std::string_view thisData, std::string_view otherName, std::string_view otherData,
                           std::optional<std::string_view> thirdName = std::nullopt,
                           std::string_view thirdData = {});

    // The debug text of stored module bytes ("{a: 1} :: 12b"), or "<none>" for missing bytes.
    static std::string DebugText(const Bytes* bytes);
};

}  // namespace korv
