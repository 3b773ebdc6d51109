// contentpack: packs the content folder's bundles and built-in resources into a package folder.
//   contentpack <content-folder> <package-folder>
//   contentpack --check <content-folder>         (validates the sources; writes nothing)
// Each problem is printed as "file: path: message"; the exit code is 1 when there is any.

#include <iostream>
#include <string>

#include "tools/contentpack/content_pack.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (!check && (argc != 3 || std::string(argv[1]).rfind("--", 0) == 0)) {
        std::cerr << "usage: contentpack <content-folder> <package-folder>\n       contentpack --check <content-folder>\n";
        return 2;
    }
    try {
        const auto result = check ? tamrows::tools::PackContent(argv[2], {}, true)
                                  : tamrows::tools::PackContent(argv[1], argv[2], false);
        for (const auto& problem : result.problems) std::cerr << problem.ToString() << "\n";
        if (!result.problems.empty()) return 1;
        for (const auto& file : result.written) std::cerr << "[ContentPack] wrote " << file << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "[ContentPack] " << e.what() << "\n";
        return 1;
    }
}
