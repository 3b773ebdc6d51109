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
        if (const auto bytes = ReadFile(Path())) {
            Storage loaded;
            korv::Serialization::Deserialize(std::span<const std::uint8_t>(*bytes), loaded);
            state.storage = std::move(loaded);
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[LocalStorage] The file " + Path() + " cannot be read (" + error.what() +
                                         "); the storage starts empty");
    }
    if (!state.storage) state.storage.emplace();
    return *state.storage;
}

void LocalStorage::Replace(const std::string& key, korv::AnyObjectWrapper wrapper) {
    Storage& storage = Loaded();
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
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(*state.storage);
    detail::WriteFileAtomically(Path(), bytes);
    watch.Report("LocalStorage Save");
}

void LocalStorage::Clear() {
    State& state = Current();
    if (state.storage) state.retiredStorages.push_back(std::make_unique<Storage>(std::move(*state.storage)));
    state.storage.emplace();
}

void LocalStorage::Unload() {
    State& state = Current();
    state.storage.reset();
    state.retired.clear();
    state.retiredStorages.clear();
}

}  // namespace tamrows::client
