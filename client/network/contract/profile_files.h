#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/network/contract/wire_errors.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/serialization/bson_limits.h"

namespace quarnel::zeph {

// A profile file that cannot be loaded: not a regular file, larger than ProfileFiles::MAX_FILE_SIZE,
// unreadable, or not a ProfileData buffer. The message names the file and tells how to start the
// player afresh; the file itself is left as it is.
class ProfileFileException : public WireFormatException {
public:
    ProfileFileException(const std::filesystem::path& path, const std::string& reason);
};

// Another session holds the player's profile. The message names the player and the folder.
class ProfileInUseException : public std::runtime_error {
public:
    ProfileInUseException(std::string_view playerId, const std::filesystem::path& directory);
};

// The local profile files of one folder: "<playerId>.profile", each exactly one ProfileData buffer
// of the wire schema (id, hash, version text, cheater flag and module bytes; the additional info is
// not kept). Calls for different players may run on different threads; two writers of one player's
// file at once leave one of the two complete files, and a session keeps others out with Lock.
class ProfileFiles {
public:
    static constexpr std::string_view EXTENSION = ".profile";
    // The session lock of a player is the file "<playerId>.profile.lock" beside the profile.
    static constexpr std::string_view LOCK_EXTENSION = ".lock";
    // Longer ids are refused, so that the file name and its temporary sibling fit every file system.
    static constexpr std::size_t MAX_PLAYER_ID_LENGTH = 200;
    // The largest profile file read: the serializer's stored-document limit. Larger files are
    // refused before they are read.
    static constexpr std::size_t MAX_FILE_SIZE = korv::BsonLimits::MaxDocumentSize;

    // The exclusive right of one session to a player's profile, held until destroyed. Move-only.
    class SessionLock {
    public:
        SessionLock(SessionLock&& other) noexcept;
        SessionLock& operator=(SessionLock&& other) noexcept;
        SessionLock(const SessionLock&) = delete;
        SessionLock& operator=(const SessionLock&) = delete;
        ~SessionLock();

    private:
        friend class ProfileFiles;
        explicit SessionLock(int fd) noexcept : fd_(fd) {}
        int fd_ = -1;
    };

    explicit ProfileFiles(std::filesystem::path directory);

    // True for 1 to MAX_PLAYER_ID_LENGTH ASCII letters, digits, '-' and '_': such an id can only
    // name a file inside the folder.
    static bool IsValidPlayerId(std::string_view playerId) noexcept;
    // The rule IsValidPlayerId checks, as one sentence for error messages.
    static std::string PlayerIdRule();

    // The file of the player. Throws korv::ArgumentException naming "playerId" for an id that
    // IsValidPlayerId refuses.
    std::filesystem::path GetPath(std::string_view playerId) const;
    bool Exists(std::string_view playerId) const;
    // Takes the player's session lock without waiting (an advisory lock on the lock file, which is
    // created when missing; it is released when the process ends, also by a kill) and then removes
    // the temporary files that killed writers left for the player. Two sessions conflict also within
    // one process. Throws ProfileInUseException when another session holds it,
    // korv::ArgumentException for an invalid id, std::filesystem::filesystem_error when the lock
    // file cannot be opened.
    SessionLock Lock(std::string_view playerId) const;
    // Replaces the file of profile.Id: the new content goes to a temporary file in the same folder,
    // is flushed to the device and renamed over the old file, so a crash leaves the old or the new
    // profile, never a torn one. Throws korv::ArgumentException for an invalid id,
    // korv::ArgumentNullException for none, std::filesystem::filesystem_error when writing fails.
    void Save(const korv::ProfileData& profile) const;
    // The stored profile, or null when the player has no file. Throws ProfileFileException for
    // anything else than a regular file of at most MAX_FILE_SIZE bytes holding a ProfileData buffer;
    // it neither blocks on a FIFO nor reads more than MAX_FILE_SIZE + 1 bytes.
    std::shared_ptr<korv::ProfileData> Load(std::string_view playerId) const;

    const std::filesystem::path& Directory() const noexcept { return directory_; }

private:
    std::filesystem::path directory_;
};

}  // namespace quarnel::zeph
