// Feeds arbitrary bytes as the local storage file and as the exit-history preference: loading never
// crashes, a save of the storage writes every document or array entry it kept back unchanged, and
// a saved history reads back as the same history.
#include <bson/bson.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class Folder final : public tamrows::client::IDataFolders {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storage-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
    }
    std::string dataFolder() const override { return root; }
    std::string packagePath() const override { return root; }
    std::string cacheFolder() const override { return root; }
    std::optional<Bytes> LoadResource(std::string_view) const override { return std::nullopt; }
    std::string root;
};

// The value bytes of each document or array element by key (the last of equal keys), or none when
// the bytes are no valid document.
std::optional<std::map<std::string, Bytes>> RawEntries(const Bytes& bytes) {
    bson_t document;
    if (bytes.size() < 5 || !bson_init_static(&document, bytes.data(), bytes.size())) return std::nullopt;
    size_t offset = 0;
    if (!bson_validate(&document, static_cast<bson_validate_flags_t>(BSON_VALIDATE_UTF8 | BSON_VALIDATE_UTF8_ALLOW_NULL), &offset)) return std::nullopt;
    std::map<std::string, Bytes> entries;
    bson_iter_t it;
    if (!bson_iter_init(&it, &document)) return std::nullopt;
    while (bson_iter_next(&it)) {
        const std::string key = bson_iter_key(&it);
        uint32_t length = 0;
        const uint8_t* data = nullptr;
        if (BSON_ITER_HOLDS_DOCUMENT(&it)) {
            bson_iter_document(&it, &length, &data);
        } else if (BSON_ITER_HOLDS_ARRAY(&it)) {
            bson_iter_array(&it, &length, &data);
        } else {
            entries.erase(key);
            continue;
        }
        entries[key] = Bytes(data, data + length);
    }
    return entries;
}

void CheckHistory(const Bytes& input) {
    using tamrows::client::AppExitInfoProvider;
    auto preferences = std::make_shared<tamrows::client::MemoryPreferences>();
    preferences->values[AppExitInfoProvider::AllTimeHistoryKey] = std::string(input.begin(), input.end());
    AppExitInfoProvider::SetPlatform(nullptr, preferences);
    AppExitInfoProvider::LoadHistory();
    const auto loaded = AppExitInfoProvider::GetHistory();
    AppExitInfoProvider::SaveHistory();
    AppExitInfoProvider::SetPlatform(nullptr, preferences);
    AppExitInfoProvider::LoadHistory();
    if (AppExitInfoProvider::GetHistory() != loaded) std::abort();
}

Bytes ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto folder = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        auto created = std::make_shared<Folder>();
        tamrows::client::Engine::SetFolders(created);
        return created;
    }();
    const Bytes input(data, data + size);
    {
        std::ofstream file(tamrows::client::LocalStorage::Path(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    tamrows::client::LocalStorage::Unload();
    tamrows::client::LocalStorage::LoadData();
    tamrows::client::LocalStorage::Save();
    const auto saved = RawEntries(ReadAll(tamrows::client::LocalStorage::Path()));
    if (!saved) std::abort();  // a save always writes a valid document
    auto kept = RawEntries(input);
    if (kept && !kept->empty() && !saved->empty()) {
        // The file was loaded: each of its document or array entries is written back unchanged.
        for (const auto& [key, bytes] : *kept) {
            const auto found = saved->find(key);
            if (found == saved->end() || found->second != bytes) std::abort();
        }
    }
    CheckHistory(input);
    return 0;
}
