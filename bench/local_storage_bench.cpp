/*
 * Measures what LocalStorage::Save costs on top of the file write itself. PrepareStorage points
 * the engine at a fresh temporary directory, fills and saves the storage, then reloads it so that
 * no entry has been touched since. One benchmark saves that state over and over; the other reads
 * the saved file once and writes the same bytes through WriteFileAtomically. The storage and the
 * engine's folders are process-wide, so each benchmark runs the whole preparation again.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/detail/atomic_file.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/serialization/serialization.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class BenchFolder final : public tamrows::client::IDataFolders {
public:
    BenchFolder() {
        // mkdtemp overwrites the X characters in place, which is why it gets the string's own
        // buffer and why pattern then holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "storage-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~BenchFolder() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string dataFolder() const override { return root; }
    std::string packagePath() const override { return root; }
    std::string cacheFolder() const override { return root; }
    std::optional<Bytes> LoadResource(std::string_view) const override { return std::nullopt; }
    std::string root;
};

// A storage file of 20 entries of about 2.7 KB each (54 KB), none of them accessed.
std::shared_ptr<BenchFolder> PrepareStorage() {
    korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());  // each save logs its time
    auto folder = std::make_shared<BenchFolder>();
    tamrows::client::Engine::SetFolders(folder);
    tamrows::client::LocalStorage::Unload();
    for (int i = 0; i < 20; ++i) {
        std::vector<std::int32_t> values(300, i);
        tamrows::client::LocalStorage::Get<std::vector<std::int32_t>>("Old.Entry" + std::to_string(i)) = values;
    }
    tamrows::client::LocalStorage::Save();
    // The assignments above went through typed Get calls. Dropping those values and reading the
    // file back is what leaves the entries unaccessed; a Get after this point would change what
    // the save benchmark measures.
    tamrows::client::LocalStorage::Unload();
    tamrows::client::LocalStorage::LoadData();
    return folder;
}

Bytes ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Saving 20 entries that stayed raw...
void BM_SaveNeverAccessedEntries(benchmark::State& state) {
    const auto folder = PrepareStorage();
    for (auto _ : state) tamrows::client::LocalStorage::Save();
    // Every pass saves the same entries, so the file's size after the loop serves for each
    // iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ReadAll(tamrows::client::LocalStorage::Path()).size()));
}
BENCHMARK(BM_SaveNeverAccessedEntries)->Unit(benchmark::kMicrosecond);

// ...against writing the same bytes with the same atomic write.
void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
    const auto folder = PrepareStorage();
    const Bytes bytes = ReadAll(tamrows::client::LocalStorage::Path());
    // The copy sits in the storage's own directory, so both benchmarks write to the same
    // filesystem.
    const std::string path = folder->root + "/copy";
    for (auto _ : state) tamrows::client::detail::WriteFileAtomically(path, bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: local_storage_save BM_SaveNeverAccessedEntries BM_AtomicWriteOfTheSameBytes 1.5 time
