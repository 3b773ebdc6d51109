/*
 * Keeps one profile file per player in a folder and guards it with an advisory lock file. GetPath
 * validates the id and is the common entry for Exists, Lock, Save and Load, so no file is touched
 * for a refused id. Save serializes first and then replaces the file atomically; Load opens,
 * checks, reads within a limit and decodes. Neither of them takes the session lock, so a caller
 * that needs exclusive use must hold the SessionLock from Lock for the whole session.
 */
#include "client/network/contract/profile_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "client/network/contract/detail/atomic_file.h"
#include "client/network/contract/helpers.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Called only after S_ISREG has failed, so the last return covers whatever other type the platform
// reports.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

// Reads the whole file, refusing what is not a regular file of at most `limit` bytes. Opening does
// not wait for a writer of a FIFO; the size is checked before and while reading, so a file that
// grows meanwhile is still bounded.
std::vector<std::uint8_t> ReadBounded(int fd, const std::filesystem::path& path, std::size_t limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) throw ProfileFileException(path, std::strerror(errno));
    // Opening a directory read-only succeeds, so the type has to be checked here, on the open
    // descriptor, where the path can no longer be swapped for another file.
    if (!S_ISREG(status.st_mode)) throw ProfileFileException(path, std::string("it is ") + KindOf(status.st_mode));
    const auto tooLarge = [&] {
        return ProfileFileException(path, "it is larger than the limit of " + std::to_string(limit) + " bytes");
    };
    if (static_cast<std::uintmax_t>(status.st_size) > limit) throw tooLarge();
    // The spare byte lets the end of an unchanged file show without growing the buffer: a 10-byte
    // file gets 11 bytes, the first read fills 10, and the next returns 0.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // Reached only when the file grew after fstat. With a limit of 100, a full 11-byte buffer
        // grows to 22, and later to at most 101; once all 101 are filled, the file is known to
        // exceed the limit. A file of exactly 100 bytes is accepted.
        if (filled == bytes.size()) {
            if (bytes.size() > limit) throw tooLarge();
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t result = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (result < 0) {
            if (errno == EINTR) continue;
            throw ProfileFileException(path, std::strerror(errno));
        }
        if (result == 0) break;
        filled += static_cast<std::size_t>(result);
    }
    bytes.resize(filled);
    return bytes;
}

// Closes the descriptor on every way out, including exceptions. Copying is deleted because two
// owners would close the same number twice, the second time perhaps hitting an unrelated file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

}  // namespace

// The reason is set in the middle of a sentence and followed by a full stop, so it should be a
// clause without one, such as "it is a directory".
ProfileFileException::ProfileFileException(const std::filesystem::path& path, const std::string& reason)
    : WireFormatException("The profile file " + Quoted(path) + " cannot be loaded: " + reason +
                          ". To start the player afresh, move the file away or delete it.") {}

ProfileInUseException::ProfileInUseException(std::string_view playerId, const std::filesystem::path& directory)
    : std::runtime_error("The player '" + std::string(playerId) + "' is in another session on the profile folder " +
                         Quoted(directory) + "; end that session first.") {}

// The source is set to -1 so that its destructor does not close the descriptor and release the
// lock now held here.
ProfileFiles::SessionLock::SessionLock(SessionLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

ProfileFiles::SessionLock& ProfileFiles::SessionLock::operator=(SessionLock&& other) noexcept {
    // Any lock already held is released before the other is taken over. Without the self check,
    // assigning a lock to itself would close its own descriptor and lose the lock.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// Closing the descriptor releases the lock.
ProfileFiles::SessionLock::~SessionLock() {
    if (fd_ >= 0) ::close(fd_);
}

ProfileFiles::ProfileFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

bool ProfileFiles::IsValidPlayerId(std::string_view playerId) noexcept {
    if (playerId.empty() || playerId.size() > MAX_PLAYER_ID_LENGTH) {
        return false;
    }
    for (const char c : playerId) {
        // Neither '.' nor '/' is allowed, so an id such as "../x" cannot leave the folder. The
        // explicit ranges do not depend on the locale.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string ProfileFiles::PlayerIdRule() {
    return "a player id is 1 to " + std::to_string(MAX_PLAYER_ID_LENGTH) +
           " characters, each an ASCII letter, a digit, '-' or '_'";
}

std::filesystem::path ProfileFiles::GetPath(std::string_view playerId) const {
    if (!IsValidPlayerId(playerId)) {
        throw korv::ArgumentException("playerId", "The player id '" + std::string(playerId) +
                                                      "' cannot name a profile file: " + PlayerIdRule() + ".");
    }
    return directory_ / (std::string(playerId) + std::string(EXTENSION));
}

// A missing file or a directory of that name gives false; an invalid id throws from GetPath.
bool ProfileFiles::Exists(std::string_view playerId) const { return std::filesystem::is_regular_file(GetPath(playerId)); }

ProfileFiles::SessionLock ProfileFiles::Lock(std::string_view playerId) const {
    const std::filesystem::path path = GetPath(playerId);
    std::filesystem::path lockPath = path;
    // Appends text without a separator, giving "p1.profile.lock" for the id "p1"; the / operator
    // would name a child of the profile path.
    lockPath += std::string(LOCK_EXTENSION);
    // flock belongs to the open file, not the process, so a second session of this process conflicts too.
    SessionLock lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (lock.fd_ < 0) {
        throw std::filesystem::filesystem_error("cannot open the profile lock file", lockPath,
                                                std::error_code(errno, std::generic_category()));
    }
    while (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // LOCK_NB makes a held lock fail at once instead of waiting. On each throw here the
        // SessionLock destructor closes the descriptor.
        if (errno == EWOULDBLOCK) throw ProfileInUseException(playerId, directory_);
        throw std::filesystem::filesystem_error("cannot lock the profile lock file", lockPath,
                                                std::error_code(errno, std::generic_category()));
    }
    // Holding the lock, no other writer of this player runs: every temporary file left is stale.
    detail::RemoveStaleTemporaryFiles(path);
    return lock;
}

void ProfileFiles::Save(const korv::ProfileData& profile) const {
    if (!profile.Id) {
        throw korv::ArgumentNullException("Id", "A profile without an id cannot be written.");
    }
    const std::filesystem::path path = GetPath(*profile.Id);
    // The bytes are complete before the file writer is called, so a serialization failure leaves
    // the stored profile as it was.
    detail::WriteFileAtomically(path, Helpers::SerializeProfileData(profile));
}

std::shared_ptr<korv::ProfileData> ProfileFiles::Load(std::string_view playerId) const {
    const std::filesystem::path path = GetPath(playerId);
    // O_NONBLOCK lets the open of a FIFO return at once, so that ReadBounded can refuse it by
    // type.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ENOENT) return nullptr;
        throw ProfileFileException(path, std::strerror(errno));
    }
    const std::vector<std::uint8_t> bytes = ReadBounded(file.fd, path, MAX_FILE_SIZE);
    // Only decoding is inside the try block: ReadBounded already throws ProfileFileException, and
    // catching that here would wrap the message twice.
    try {
        return Helpers::DeserializeProfileData(bytes);
    } catch (const std::exception& error) {
        throw ProfileFileException(path, error.what());
    }
}

}  // namespace quarnel::zeph
