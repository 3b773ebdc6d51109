// contentpack: packs the content folder's bundles and built-in resources into a package folder.
//   contentpack <content-folder> <package-folder>
//   contentpack --check <content-folder>         (validates the sources as the client reads them; writes nothing)
// Each problem is printed as "file: path: message", each warning (a field the client reads past) as
// "warning: file: path: message", then one verdict line; the exit code is 1 when there is a problem.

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
        const auto result = check ? tamrows::tools::CheckContentAsTheClient(argv[2])
                                  : tamrows::tools::PackContent(argv[1], argv[2], false);
        for (const auto& problem : result.problems) std::cerr << problem.ToString() << "\n";
        for (const auto& warning : result.warnings) std::cerr << "warning: " << warning.ToString() << "\n";
        for (const auto& file : result.written) std::cerr << "[ContentPack] wrote " << file << "\n";
        std::cerr << "[ContentPack] " << result.checked << " files read: "
                  << (result.problems.empty() ? "no problems" : std::to_string(result.problems.size()) + " problems");
        if (!result.warnings.empty()) std::cerr << ", " << result.warnings.size() << " warnings";
        std::cerr << "\n";
        return result.problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "[ContentPack] " << e.what() << "\n";
        return 1;
    }
}
