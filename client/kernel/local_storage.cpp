#include "client/kernel/local_storage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "client/kernel/detail/atomic_file.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/timing_scopes.h"

namespace tamrows::client {

namespace {

struct State {
    std::optional<LocalStorage::Storage> storage;
    // Wrappers taken out of the storage while their values may still be held by callers.
    std::vector<std::unique_ptr<korv::AnyObjectWrapper>> retired;
    std::vector<std::unique_ptr<LocalStorage::Storage>> retiredStorages;
    // The file's bytes while the storage still encodes to exactly them (no entry accessed, nothing
    // cleared since the load), so a save writes them without encoding again.
    std::optional<std::vector<std::uint8_t>> unchangedBytes;
};

State& Current() {
    static State state;
    return state;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::error_code error;
    // A folder opens as an empty stream, which would read as a broken file.
    if (std::filesystem::is_directory(path, error)) throw std::runtime_error("it is a folder, not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::string LocalStorage::Path() { return Engine::Folders().dataFolder() + "/localStorage"; }

LocalStorage::Storage& LocalStorage::Loaded() {
    State& state = Current();
    if (state.storage) return *state.storage;
    try {
        if (auto bytes = ReadFile(Path())) {
            Storage loaded;
            korv::Serialization::Deserialize(std::span<const std::uint8_t>(*bytes), loaded);
            // Kept only when encoding the loaded storage gives the same bytes back (a file with
            // repeated keys, say, does not), so such a save writes what encoding would.
            // A storage that does not encode leaves its save to report that.
            try {
                if (korv::Serialization::Serialize(loaded) == *bytes) state.unchangedBytes = std::move(*bytes);
            } catch (const std::exception&) {
            }
            state.storage = std::move(loaded);
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[LocalStorage] The file " + Path() + " cannot be read (" + error.what() +
                                         "); the storage starts empty");
    }
    if (!state.storage) state.storage.emplace();
    return *state.storage;
}

LocalStorage::Storage& LocalStorage::LoadedForAccess() {
    Storage& storage = Loaded();
    // A value handed out may change at any time, so the next save encodes the storage.
    Current().unchangedBytes.reset();
    return storage;
}

void LocalStorage::Replace(const std::string& key, korv::AnyObjectWrapper wrapper) {
    Storage& storage = LoadedForAccess();
    if (auto found = storage.find(key); found != storage.end()) {
        Current().retired.push_back(std::make_unique<korv::AnyObjectWrapper>(std::move(found->second)));
        found->second = std::move(wrapper);
        return;
    }
    storage.insert_or_assign(key, std::move(wrapper));
}

void LocalStorage::Save() {
    State& state = Current();
    if (!state.storage) return;
    const MicroStopwatch watch = MicroStopwatch::Start();
    if (state.unchangedBytes) {
        detail::WriteFileAtomically(Path(), *state.unchangedBytes);
    } else {
        detail::WriteFileAtomically(Path(), korv::Serialization::Serialize(*state.storage));
    }
    watch.Report("LocalStorage Save");
}

void LocalStorage::Clear() {
    State& state = Current();
    if (state.storage) state.retiredStorages.push_back(std::make_unique<Storage>(std::move(*state.storage)));
    state.storage.emplace();
    state.unchangedBytes.reset();
}

void LocalStorage::Unload() {
    State& state = Current();
    state.storage.reset();
    state.unchangedBytes.reset();
    state.retired.clear();
    state.retiredStorages.clear();
}

}  // namespace tamrows::client
