#include "client/network/contract/detail/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace quarnel::zeph::detail {
namespace {

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

constexpr std::string_view kTemporaryMarker = ".tmp";
// Fresh names tried before giving up; a taken name is rare (a stale file of an earlier process with
// the same id), so a second try nearly always succeeds.
constexpr int kCreateAttempts = 16;

// A name that differs from every other writer's, in this process or another one with the same
// process id (as in containers, where the host is often process 1).
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t processSalt = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    }();
    const std::uint64_t n = counter.fetch_add(1);
    std::filesystem::path temporary = path;
    temporary += std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(n) + "-" +
                 std::to_string((processSalt ^ (n * 0x9E3779B97F4A7C15ull)) & 0xFFFFFFFFull);
    return temporary;
}

// Creates a new temporary file for path, exclusively, and returns its descriptor and name.
int CreateTemporaryFile(const std::filesystem::path& path, std::filesystem::path& temporary) {
    int error = 0;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temporary = TemporaryPathFor(path);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        error = errno;
        if (error != EEXIST) break;
    }
    ThrowFileError("cannot create the temporary profile file", temporary, error);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary;
    const int fd = CreateTemporaryFile(path, temporary);
    std::size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error == 0) {
        // Makes the rename itself durable; a folder that cannot be synced does not fail the write.
        const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    ThrowFileError("cannot write the profile file", path, error);
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& path) noexcept {
    const std::string prefix = path.filename().string() + std::string(kTemporaryMarker);
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace quarnel::zeph::detail
