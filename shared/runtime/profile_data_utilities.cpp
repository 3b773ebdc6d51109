/*
 * Copies, prints and compares profile records through their map of module names to bytes. Both
 * comparisons make two passes: the first walks one record and looks each name up in the other, the
 * second adds names that only the other record holds. They differ in what counts as equal: one
 * compares raw bytes and returns names, the other compares BSON content and returns readable text
 * built block by block.
 */
#include "shared/runtime/profile_data_utilities.h"

#include <algorithm>

#include "shared/framework/serialization/bson_equality.h"
#include "shared/framework/serialization/serialization.h"

namespace korv {

namespace {

constexpr std::string_view kNone = "<none>";

bool Ignored(std::span<const std::string> ignore, std::string_view name) {
    return std::find(ignore.begin(), ignore.end(), name) != ignore.end();
}

void AppendLine(std::string& text, std::string_view name, std::string_view data) {
    text.append(name).append(": ").append(data).append("\n");
}

}  // namespace

ProfileData ProfileDataUtilities::Clone(const ProfileData& profileData) {
    // Copies member by member, so a field added to ProfileData stays at its default in the clone
    // until it is listed here.
    ProfileData copy;
    copy.Id = profileData.Id;
    copy.Hash = profileData.Hash;
    copy.Version = profileData.Version;
    copy.IsCheater = profileData.IsCheater;
    copy.Data = profileData.Data;
    return copy;
}

std::string ProfileDataUtilities::ToString(const ProfileData& profile) {
    // A missing id or hash prints as empty text.
    std::string text = "Profile id:" + profile.Id.value_or("") + " hash: " + profile.Hash.value_or("") + "\n";
    for (const auto& [name, bytes] : profile.Data) {
        text.append(name).append(" :: ").append(DebugText(&bytes)).append("\n");
    }
    return text;
}

std::string ProfileDataUtilities::DebugText(const Bytes* bytes) {
    return bytes == nullptr ? std::string(kNone) : Serialization::ToDebugString(bytes);
}

void ProfileDataUtilities::AppendDiff(std::optional<std::string>& builder, std::string_view field,
                                      std::string_view thisName, std::string_view thisData,
                                      std::string_view otherName, std::string_view otherData,
                                      std::optional<std::string_view> thirdName, std::string_view thirdData) {
    // The text is created with the first block, so an empty optional still means that no
    // difference was found.
    if (!builder) {
        builder.emplace();
    }
    builder->append("Difference in ").append(field).append(":\n");
    AppendLine(*builder, thisName, thisData);
    AppendLine(*builder, otherName, otherData);
    if (thirdName) {
        AppendLine(*builder, *thirdName, thirdData);
    }
}

std::vector<std::string> ProfileDataUtilities::DifferingModules(const ProfileData& a, const ProfileData& other,
                                                                std::span<const std::string> ignore) {
    const auto ignored = [&](const std::string& name) { return std::find(ignore.begin(), ignore.end(), name) != ignore.end(); };
    std::vector<std::string> differing;
    // Example: a holds A and B, other holds a different B and C. This pass yields A (missing
    // there) and B (bytes differ), the next one adds C, giving A, B, C.
    for (const auto& [name, bytes] : a.Data) {
        if (ignored(name)) continue;
        const Bytes* theirs = other[name];
        // The null test must come first, as a name missing from the other record gives no bytes to
        // dereference.
        if (!theirs || *theirs != bytes) differing.push_back(name);
    }
    for (const auto& [name, bytes] : other.Data) {
        if (!ignored(name) && !a[name]) differing.push_back(name);
    }
    return differing;
}

std::optional<std::string> ProfileDataUtilities::CompareDiff(const ProfileData& a, const ProfileData& other,
                                                             const ProfileData* profile, std::string_view thisName,
                                                             std::string_view otherName,
                                                             std::span<const std::string> ignore) {
    std::optional<std::string> builder;
    for (const auto& [name, bytes] : a.Data) {
        if (Ignored(ignore, name)) {
            continue;
        }
        const Bytes* otherBytes = other[name];
        if (otherBytes == nullptr) {
            const Bytes* original = profile == nullptr ? nullptr : (*profile)[name];
            AppendDiff(builder, name, thisName, DebugText(&bytes), otherName, kNone, "original", DebugText(original));
        } else if (!BsonDataEquals(&bytes, otherBytes)) {
            AppendDiff(builder, name, thisName, DebugText(&bytes), otherName, DebugText(otherBytes));
        }
    }
    for (const auto& [name, bytes] : other.Data) {
        // Names held by both sides were settled in the first pass; skipping them here keeps a
        // module from being reported twice.
        if (!Ignored(ignore, name) && a[name] == nullptr) {
            AppendDiff(builder, name, thisName, kNone, otherName, DebugText(&bytes));
        }
    }
    return builder;
}

}  // namespace korv
