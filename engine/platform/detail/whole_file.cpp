/*
 * Writes and reads files whole through POSIX calls, reporting failed calls in the return value. A
 * write runs in a fixed order: fill a temporary file, fsync, close, rename, then fsync the folder;
 * the first failure is the one reported. A read collects 64 KiB pieces and stops early once past
 * its limit.
 */
#include "engine/platform/detail/whole_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine::platform::detail {
namespace {

std::string Failed(std::string_view call, int error) {
    return std::string(call) + " failed: " + std::strerror(error);
}

// "data/id" gives "data" and a bare "id" gives ".". "/id" needs its own case, since cutting at the
// slash would leave an empty name that cannot be opened.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes, const FaultHook& fault) {
    const std::string temp = path + ".tmp";
    // Runs one system call unless the hook makes it fail; a failure reports EIO.
    const auto call = [&](std::string_view name, auto&& fn) -> int {
        if (fault && fault(name)) {
            errno = EIO;
            return -1;
        }
        int r = 0;
        do {
            r = fn();
        } while (r < 0 && errno == EINTR);
        return r;
    };

    const int fd = call("open", [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); });
    if (fd < 0) return Failed("open " + temp, errno);
    std::string error;
    // write may take fewer bytes than asked, so `done` advances by what was taken: if 6 of 10
    // bytes go first, the next pass offers 4. Empty `bytes` skips the loop and gives an empty
    // file.
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        const auto n = call("write", [&] {
            return static_cast<int>(::write(fd, bytes.data() + done, bytes.size() - done));
        });
        if (n < 0) error = Failed("write " + temp, errno);
        else done += static_cast<std::size_t>(n);
    }
    if (error.empty() && call("fsync", [&] { return ::fsync(fd); }) < 0) error = Failed("fsync " + temp, errno);
    // The descriptor is closed either way; only a close that fails after a clean write counts.
    const bool injected = fault && fault("close");
    // Called directly and not through `call`, whose retry on EINTR could close a descriptor number
    // that another thread has just been given.
    const int closed = ::close(fd);
    if ((injected || closed < 0) && error.empty()) error = Failed("close " + temp, injected ? EIO : errno);
    if (error.empty() && call("rename", [&] { return ::rename(temp.c_str(), path.c_str()); }) < 0) {
        error = Failed("rename " + temp, errno);
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename is done; flushing the folder makes it survive a power loss.
    const std::string folder = FolderOf(path);
    const int dir = call("open folder", [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (dir < 0) return Failed("open folder " + folder, errno);
    if (call("fsync folder", [&] { return ::fsync(dir); }) < 0) error = Failed("fsync folder " + folder, errno);
    ::close(dir);
    return error;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        // With a limit of 64, a 5000-byte file is cut to 65 bytes, while one of exactly 64 bytes
        // passes unchanged.
        if (out.size() > limit) {
            out.resize(limit + 1);
            break;
        }
    }
    ::close(fd);
    return out;
}

}  // namespace engine::platform::detail
