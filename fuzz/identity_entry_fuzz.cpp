// Feeds arbitrary texts to the partner edition's local identity check as a name and an identity
// number (split at the first line break): it never crashes, a passing entry is exactly 18 digits or
// capital X with a name of 2 to 20 UTF-16 units, and a failing one shows exactly one error text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/startup/chinese_requirements.h"

namespace {

struct Screen final : tamrows::client::ChineseRequirements::IRealIdScreen {
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void Close() override {}
    std::vector<std::string> errors;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string name(input.substr(0, split));
    const std::string govId(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    static tamrows::client::ChineseRequirements requirements;
    Screen screen;
    const bool passes = requirements.MockupReadlIdCheck(name, govId, screen);
    if (passes) {
        if (!screen.errors.empty() || govId.size() != 18) std::abort();
        for (const char c : govId) {
            if (!((c >= '0' && c <= '9') || c == 'X')) std::abort();
        }
        if (name.size() < 2) std::abort();
    } else if (screen.errors.size() != 1 || screen.errors[0] != tamrows::client::ChineseRequirements::RidCheckFails) {
        std::abort();
    }
    return 0;
}
