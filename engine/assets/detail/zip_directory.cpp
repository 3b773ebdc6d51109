/*
 * Parses the tail and central directory of a zip archive by hand to list the entry names as
 * stored. It finds the end record by searching backwards, takes the directory's count, length and
 * offset from it or from the zip64 record, then walks the entry records one after another. Bytes
 * come only through the caller's callback, so an archive in a file and one in memory are handled
 * alike.
 */
#include "engine/assets/detail/zip_directory.h"

#include <algorithm>
#include <stdexcept>

namespace engine::assets::detail {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint64_t kMaxDirectory = std::uint64_t{64} << 20;

// Zip fields are little-endian, so the bytes are folded in from the last to the first: 50 4B 05 06
// gives 0x06054b50.
std::uint64_t Little(const std::string& bytes, std::size_t at, int width) {
    if (at + static_cast<std::size_t>(width) > bytes.size()) throw std::runtime_error("zip directory: truncated record");
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

std::vector<std::string> RawEntryNames(const ArchiveBytes& read, std::uint64_t size) {
    if (size < kEndSize) throw std::runtime_error("zip directory: no end record");
    // A comment can be 65,535 bytes long, so the end record starts within the last 65,557 bytes;
    // for a 100,000-byte archive the tail starts at 34,443.
    const std::uint64_t tailStart = size - std::min<std::uint64_t>(size, kEndSize + kMaxComment);
    const std::string tail = read(tailStart, static_cast<std::size_t>(size - tailStart));
    // The last end record whose comment reaches exactly to the end of the archive.
    std::size_t end = std::string::npos;
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (Little(tail, at, 4) == kEndSignature && at + kEndSize + Little(tail, at + 20, 2) == tail.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) throw std::runtime_error("zip directory: no end record");
    std::uint64_t count = Little(tail, end + 10, 2);
    std::uint64_t length = Little(tail, end + 12, 4);
    std::uint64_t offset = Little(tail, end + 16, 4);
    // A field at its maximum means the real values stand in the zip64 end record, reached through
    // the 20-byte locator just before the end record.
    if (count == 0xFFFF || length == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
        const std::uint64_t endAt = tailStart + end;
        if (endAt < 20) throw std::runtime_error("zip directory: no zip64 locator");
        const std::string locator = read(endAt - 20, 20);
        if (Little(locator, 0, 4) != kEnd64LocatorSignature) throw std::runtime_error("zip directory: no zip64 locator");
        const std::string end64 = read(Little(locator, 8, 8), 56);
        if (Little(end64, 0, 4) != kEnd64Signature) throw std::runtime_error("zip directory: no zip64 end record");
        count = Little(end64, 32, 8);
        length = Little(end64, 40, 8);
        offset = Little(end64, 48, 8);
    }
    // With the offset known to lie within the archive, size - offset cannot wrap, whereas offset +
    // length could.
    if (length > kMaxDirectory || offset > size || length > size - offset) {
        throw std::runtime_error("zip directory: out of the archive or over 64 MiB");
    }
    const std::string directory = read(offset, static_cast<std::size_t>(length));
    std::vector<std::string> names;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (Little(directory, at, 4) != kEntrySignature) throw std::runtime_error("zip directory: broken entry record");
        const std::size_t nameLength = static_cast<std::size_t>(Little(directory, at + 28, 2));
        const std::size_t extra = static_cast<std::size_t>(Little(directory, at + 30, 2));
        const std::size_t comment = static_cast<std::size_t>(Little(directory, at + 32, 2));
        if (at + 46 + nameLength > directory.size()) throw std::runtime_error("zip directory: truncated entry record");
        names.push_back(directory.substr(at + 46, nameLength));
        // The extra field and comment are only stepped over; a step past the directory makes the
        // next record's Little throw.
        at += 46 + nameLength + extra + comment;
    }
    return names;
}

}  // namespace engine::assets::detail
