/*
 * Holds the preferences as a map in memory, loaded at construction and written back only by Save.
 * Set and Delete change the map, mark it dirty and call the change hook, without touching the
 * disk. entryBytes_ follows the map so that Set can tell the size of the file without building its
 * text; code that adds, replaces or removes an entry must adjust it as well.
 */
#include "engine/platform/preferences.h"

#include <cstdio>

#include "engine/core/log.h"

namespace engine::platform {

Preferences::Preferences(std::string folder) : path_(std::move(folder) + "/" + kFileName) { Load(); }

void Preferences::Load() {
    const auto text = detail::ReadWholeFile(path_, kMaxFileBytes);
    if (!text) return;  // no file yet: an empty set
    std::string error;
    if (text->size() > kMaxFileBytes) {
        error = "over " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        error = detail::ParseStringObject(*text, values_);
    }
    if (error.empty()) {
        for (const auto& [key, value] : values_) entryBytes_ += detail::EntrySize(key, value);
        return;
    }
    // Drops whatever parsing left behind, so the map agrees with entryBytes_, which is still 0.
    values_.clear();
    const std::string bad = path_ + ".bad";
    const bool moved = std::rename(path_.c_str(), bad.c_str()) == 0;
    core::Log::Error("[Preferences] " + path_ + " is unreadable (" + error + "); " +
                     (moved ? "moved to " + bad : std::string("could not move it aside")) +
                     ", starting with no preferences");
    // The next save writes the empty set over what could not be moved.
    dirty_ = true;
}

std::optional<std::string> Preferences::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Preferences::Get(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

bool Preferences::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::Set(std::string_view key, std::string_view value) {
    // Always throws, so the code after the checks runs only for accepted input, and a refusal
    // leaves the map untouched.
    const auto refuse = [&](const std::string& why) {
        throw PreferenceError("[Preferences] cannot set \"" + std::string(key.substr(0, 64)) + "\": " + why);
    };
    if (key.size() > kMaxKeyBytes) refuse("the key is over " + std::to_string(kMaxKeyBytes) + " bytes");
    if (value.size() > kMaxValueBytes) refuse("the value is over " + std::to_string(kMaxValueBytes) + " bytes");
    if (!detail::IsValidUtf8(key)) refuse("the key is not valid UTF-8");
    if (!detail::IsValidUtf8(value)) refuse("the value is not valid UTF-8");
    const auto it = values_.find(key);
    const std::size_t old = it == values_.end() ? 0 : detail::EntrySize(it->first, it->second);
    // The size as it would be after the change: with 100 bytes in total, replacing an entry of 20
    // by one of 25 gives 105, and FileBytes makes that 106. A new key has an old size of 0.
    const std::size_t bytes = entryBytes_ - old + detail::EntrySize(key, value);
    if (FileBytes(bytes) > kMaxFileBytes) refuse("the file would be over " + std::to_string(kMaxFileBytes) + " bytes");
    // Setting the same value again neither marks the set dirty nor calls the hook, so it causes no
    // save.
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        it->second.assign(value);
    }
    entryBytes_ = bytes;
    // Comes last because the hook runs inside this call and should find the map and its byte count
    // in agreement.
    Changed();
}

void Preferences::Delete(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must precede the erase, which invalidates the iterator.
    entryBytes_ -= detail::EntrySize(it->first, it->second);
    values_.erase(it);
    Changed();
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

bool Preferences::Save() {
    if (!dirty_) return true;
    const std::string error = detail::WriteWholeFile(path_, detail::WriteStringObject(values_), fault_);
    if (!error.empty()) {
        core::Log::Error("[Preferences] saving " + path_ + " failed (" + error + "); retrying at the next save");
        // dirty_ stays true here, which is what makes the next Save write again.
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine::platform
