// Feeds arbitrary text as award lines in each of the three modes, with one item loaded so that
// validation both passes and refuses: parsing never crashes and fails only with the parser's own
// errors (too few parts, a bad number, an unknown type name, an invalid stack); every stack it
// gives prints and parses back to the same line.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/modules/admin_awards.h"

namespace {

using tamrows::modules::AdminAwardInvalidMode;
using tamrows::modules::AdminAwardsParser;

void Parse(std::string_view text, AdminAwardInvalidMode mode) {
    try {
        for (const auto& stack : AdminAwardsParser::ParseAdminAwards(text, mode)) {
            const std::string line = AdminAwardsParser::GetString(stack, false);
            if (AdminAwardsParser::GetString(AdminAwardsParser::ParseAdminAward(line, false), false) != line) std::abort();
        }
    } catch (const korv::InvalidOperationException&) {
        if (mode != AdminAwardInvalidMode::Throw) std::abort();
    } catch (const korv::FormatException&) {
        if (mode != AdminAwardInvalidMode::Throw) std::abort();
    } catch (const korv::ArgumentException&) {
        if (mode != AdminAwardInvalidMode::Throw) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tamrows::configs::testing::LoadedConfigs configs(
        {tamrows::configs::testing::MakeItem<tamrows::configs::ItemData>(1234)});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Parse(text, AdminAwardInvalidMode::Throw);
    Parse(text, AdminAwardInvalidMode::Skip);
    Parse(text, AdminAwardInvalidMode::Ignore);
    return 0;
}
