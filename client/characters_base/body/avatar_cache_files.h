#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrows::client {

// The naming rules of the portrait files in the "avatarCache" folder, apart from the disk: which
// data hashes enable the folder, which names are safe inside it and which files go when the
// data hash changes. Any thread.
class AvatarCacheFiles {
public:
    // Whether portraits of `dataHash` may be kept on disk: a non-empty text of ASCII letters and
    // digits only. Anything else (none, path characters, dots) keeps portraits in memory only, so
    // the hash can never name another folder nor, empty, select every file for deletion.
    static bool UsesDisk(std::string_view dataHash);
    // Whether `name` names a file directly inside the folder: not empty, not "." or "..", and
    // without '/', '\\', ':' or NUL.
    static bool IsSafeFileName(std::string_view name);
    // The entries of `listing` (file names of the folder) that a first request under `dataHash`
    // deletes: those not beginning with the hash followed by "-". None when UsesDisk is false;
    // never a name that IsSafeFileName refuses.
    static std::vector<std::string> StaleFiles(std::string_view dataHash, const std::vector<std::string>& listing);
};

}  // namespace tamrows::client
