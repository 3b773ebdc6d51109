#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"

namespace tamrows::modules {

// How a list of award lines treats a line that fails.
enum class AdminAwardInvalidMode : std::int32_t {
    // The first failing line ends the parse with its error.
    Throw = 0,
    // A line that does not parse or gives an invalid stack is left out.
    Skip = 1,
    // Stacks are not validated; a line that does not parse is left out.
    Ignore = 2,
};
BOOST_DESCRIBE_ENUM(AdminAwardInvalidMode, Throw, Skip, Ignore)

// The text form operators and the web shop use for awards: one item stack per line, as
// "<amount> <StackType name> <item id> <index>" (decimal numbers; spaces and underscores both
// separate, runs of them count once, fields after the fourth are ignored). Stateless; any thread.
class AdminAwardsParser {
public:
    // One line as a stack. Throws InvalidOperationException "AdminReward: at least 4 parts
    // required" for fewer than four fields, FormatException for a malformed number,
    // ArgumentException for an unknown type name (exact case), and InvalidOperationException
    // "Award stack is invalid" when validate is set and ItemStack::Validate2 refuses the stack
    // (this reads the loaded configs).
    static configs::ItemStack ParseAdminAward(std::string_view line, bool validate);

    // A list of lines separated by carriage return, line feed or ";" (empty lines skipped), each
    // parsed with validation unless mode is Ignore; failures are handled as mode says. An empty
    // text gives an empty list.
    static std::vector<configs::ItemStack> ParseAdminAwards(std::string_view text, AdminAwardInvalidMode mode);

    // "<amount> <type> <item id> <index>" in decimal; with annotate, a space and the stack's debug
    // name (SharedUtils::GetDebugName) follow.
    static std::string GetString(const configs::ItemStack& stack, bool annotate);
    // Each stack's line followed by a line feed.
    static std::string GetString(const std::vector<configs::ItemStack>& stacks, bool annotate);
};

}  // namespace tamrows::modules
