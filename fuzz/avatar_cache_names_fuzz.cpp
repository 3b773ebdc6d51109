// Arbitrary data hashes and folder listings for the portrait cache's first request: the first line
// is the data hash, every further line a file name found in the folder. Whatever they hold, only
// names from the listing that stay directly inside the folder are deleted, and none unless the
// hash enables the disk cache.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters_base/body/avatar_cache_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::string hash = lines.front();
    const std::vector<std::string> listing(lines.begin() + 1, lines.end());
    const std::vector<std::string> stale = tamrows::client::AvatarCacheFiles::StaleFiles(hash, listing);
    if (!tamrows::client::AvatarCacheFiles::UsesDisk(hash) && !stale.empty()) std::abort();
    const std::filesystem::path folder = "/persistent/avatarCache";
    for (const std::string& name : stale) {
        bool listed = false;
        for (const std::string& entry : listing) listed = listed || entry == name;
        if (!listed) std::abort();
        const std::filesystem::path path = (folder / name).lexically_normal();
        if (path.parent_path() != folder || path.filename() != name) std::abort();
        if (name.compare(0, hash.size() + 1, hash + "-") == 0) std::abort();
    }
    return 0;
}
