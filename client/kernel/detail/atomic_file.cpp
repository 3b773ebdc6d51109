/*
 * Writes a temporary file beside the target in full, flushes and closes it, and only then renames
 * it over the target. A failure after the create removes the temporary file and ends in Fail,
 * which throws, so path itself is changed by the rename alone.
 */
#include "client/kernel/detail/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tamrows::client::detail {

namespace {
[[noreturn]] void Fail(const char* step, const std::string& path, int error) {
    throw std::runtime_error(std::string(step) + " " + path + ": " + std::strerror(error));
}
}  // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Cannot create", temporary, errno);
    std::size_t written = 0;
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next call starts at byte 4
    // with 6 left. Empty input skips the loop and gives an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close and unlink may overwrite errno.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            Fail("Cannot write", temporary, error);
        }
        written += static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a crash could leave path naming incomplete data.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail("Cannot flush", temporary, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot close", temporary, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace", path, error);
    }
}

}  // namespace tamrows::client::detail
