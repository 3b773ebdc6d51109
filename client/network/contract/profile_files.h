#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "shared/framework/core/profile_data.h"

namespace quarnel::zeph {

// The local profile files of one folder: "<playerId>.profile", each exactly one ProfileData buffer
// of the wire schema (id, hash, version text, cheater flag and module bytes; the additional info is
// not kept). Calls for different players may run on different threads; two writers of one player's
// file at once leave one of the two complete files.
class ProfileFiles {
public:
    static constexpr std::string_view EXTENSION = ".profile";
    // Longer ids are refused, so that the file name and its temporary sibling fit every file system.
    static constexpr std::size_t MAX_PLAYER_ID_LENGTH = 200;

    explicit ProfileFiles(std::filesystem::path directory);

    // True for 1 to MAX_PLAYER_ID_LENGTH ASCII letters, digits, '-' and '_': such an id can only
    // name a file inside the folder.
    static bool IsValidPlayerId(std::string_view playerId) noexcept;

    // The file of the player. Throws korv::ArgumentException naming "playerId" for an id that
    // IsValidPlayerId refuses.
    std::filesystem::path GetPath(std::string_view playerId) const;
    bool Exists(std::string_view playerId) const;
    // Replaces the file of profile.Id: the new content goes to a temporary file in the same folder,
    // is flushed to the device and renamed over the old file, so a crash leaves the old or the new
    // profile, never a torn one. Throws korv::ArgumentException for an invalid id,
    // korv::ArgumentNullException for none, std::filesystem::filesystem_error when writing fails.
    void Save(const korv::ProfileData& profile) const;
    // The stored profile, or null when the player has no file. Throws WireFormatException for a file
    // that is not a ProfileData buffer.
    std::shared_ptr<korv::ProfileData> Load(std::string_view playerId) const;

    const std::filesystem::path& Directory() const noexcept { return directory_; }

private:
    std::filesystem::path directory_;
};

}  // namespace quarnel::zeph
