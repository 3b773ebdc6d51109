/*
 * Judges names by their characters alone and touches no file itself; StaleFiles builds on the
 * other two checks.
 */
#include "client/characters_base/body/avatar_cache_files.h"

#include <algorithm>

namespace tamrows::client {

bool AvatarCacheFiles::UsesDisk(std::string_view dataHash) {
    if (dataHash.empty()) return false;
    return std::all_of(dataHash.begin(), dataHash.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool AvatarCacheFiles::IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 4 keeps the NUL in the set; a plain literal would end before it.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::vector<std::string> AvatarCacheFiles::StaleFiles(std::string_view dataHash, const std::vector<std::string>& listing) {
    std::vector<std::string> stale;
    if (!UsesDisk(dataHash)) return stale;
    const std::string prefix = std::string(dataHash) + "-";
    for (const std::string& name : listing) {
        if (!IsSafeFileName(name)) continue;
        // With the hash "ab1" the prefix is "ab1-": "ab1-0.png" stays, while "ab12-0.png" and the
        // shorter "ab" are stale.
        if (name.compare(0, prefix.size(), prefix) != 0) stale.push_back(name);
    }
    return stale;
}

}  // namespace tamrows::client
