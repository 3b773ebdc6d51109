#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/detail/json_text.h"
#include "engine/platform/detail/whole_file.h"

namespace engine::platform {

// A key or value Preferences refuses (too long, invalid UTF-8, or a file that would grow too big).
class PreferenceError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Text values by key, kept between runs in "preferences.json" in the persistent folder: one JSON
// object of strings, written whole (a temporary file beside it, flushed, renamed over it, the
// folder flushed), so a reader always finds the previous or the new file complete. A file that is
// not a JSON object of strings, or is over kMaxFileBytes, is logged once, moved aside as
// "preferences.json.bad", and the set starts empty. Main thread.
class Preferences {
public:
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxValueBytes = 64 * 1024;
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr const char* kFileName = "preferences.json";

    // Loads the set kept in `folder` (which must exist); a missing file is an empty set.
    explicit Preferences(std::string folder);

    // The value under `key`, or none.
    std::optional<std::string> Get(std::string_view key) const;
    // The value under `key`, or `fallback`.
    std::string Get(std::string_view key, std::string_view fallback) const;
    // Whether `key` has a value (the empty text counts).
    bool Has(std::string_view key) const;
    // Sets `key` to `value`. Throws PreferenceError for a key over kMaxKeyBytes, a value over
    // kMaxValueBytes, either not valid UTF-8, or when the saved file would exceed kMaxFileBytes;
    // the set is then unchanged.
    void Set(std::string_view key, std::string_view value);
    // Removes `key`; nothing when it has no value.
    void Delete(std::string_view key);

    // Writes the set when it changed since the last good save. Returns whether the file now holds
    // the set; a failure is logged ("[Preferences] ...") and the next Save tries again.
    bool Save();
    // Whether the set changed since the last good save.
    bool Dirty() const { return dirty_; }
    // Makes the next Save write the set even when it did not change (the file was lost meanwhile).
    void MarkChanged() { Changed(); }
    // Calls `hook` after every change of the set (Set and Delete that change it, MarkChanged), so
    // a saver can wait for one instead of asking every frame; none: nothing is called.
    void SetChangeHook(std::function<void()> hook) { changed_ = std::move(hook); }
    // Every key with a value, in byte order.
    std::vector<std::string> Keys() const;
    // The file's path.
    const std::string& Path() const { return path_; }

    // Tests only: called before each system call of a save; answering true makes it fail.
    void SetFaultHook(detail::FaultHook hook) { fault_ = std::move(hook); }

private:
    void Load();
    void Changed() {
        dirty_ = true;
        if (changed_) changed_();
    }

    std::string path_;
    detail::StringMap values_;
    // The size of the file the set writes.
    std::size_t FileBytes(std::size_t entryBytes) const { return entryBytes == 0 ? 2 : entryBytes + 1; }

    std::size_t entryBytes_ = 0;  // the entries' sizes, each with one separator
    bool dirty_ = false;
    detail::FaultHook fault_;
    std::function<void()> changed_;
};

}  // namespace engine::platform
