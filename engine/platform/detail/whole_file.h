#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform::detail {

// Called before each system call of a whole-file write with the call's name ("open", "write",
// "fsync", "close", "rename", "open folder", "fsync folder"); answering true makes that call fail.
using FaultHook = std::function<bool(std::string_view call)>;

// Replaces `path` by `bytes` so that a reader sees either the old file or the new one, whole: the
// bytes go to `path` + ".tmp" in the same folder, are flushed, renamed over `path`, and the folder
// is flushed. Returns an empty string, or the failed call and its error; on failure the temporary
// file is removed and `path` is untouched.
std::string WriteWholeFile(const std::string& path, std::string_view bytes, const FaultHook& fault = {});

// The whole content of `path`, or none when it cannot be opened or read. A file over `limit`
// bytes gives `limit` + 1 bytes (enough to tell it is too large).
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit);

}  // namespace engine::platform::detail
