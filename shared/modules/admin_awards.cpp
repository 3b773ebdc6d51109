/*
 * Converts item stacks to and from lines that hold an amount, a type name, an item id and an
 * index, separated by spaces or underscores. ParseAdminAwards splits a text into lines and hands
 * each to ParseAdminAward, which reads the fields by position and throws on a bad line; the mode
 * decides whether that ends the whole run or drops the line. GetString writes the fields in the
 * same order.
 */
#include "shared/modules/admin_awards.h"

#include <exception>
#include <optional>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/framework/core/system_errors.h"
#include "shared/framework/versioning/number_text.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::modules {

namespace {

using configs::ItemStack;
using configs::StackType;

// The non-empty parts of text between any of the separator characters.
std::vector<std::string_view> SplitNonEmpty(std::string_view text, std::string_view separators) {
    // The parts are views into text, so its characters must outlive them. Separators in a row add
    // nothing: a__b split at the underscore gives a and b.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) parts.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return parts;
}

// Only a member name, exactly as declared, names a type: no number, no surrounding white space.
StackType ParseStackType(std::string_view text) {
    std::optional<StackType> type;
    // This visits each described member without an early exit; type stays unset when no name
    // matches.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<StackType>>([&](auto member) {
        if (text == member.name) type = member.value;
    });
    if (!type) throw korv::ArgumentException("value", "Requested value '" + std::string(text) + "' was not found.");
    return *type;
}

}  // namespace

ItemStack AdminAwardsParser::ParseAdminAward(std::string_view line, bool validate) {
    const std::vector<std::string_view> parts = SplitNonEmpty(line, " _");
    // Parts after the fourth are ignored, which leaves room for the debug name GetString can
    // append.
    if (parts.size() < 4) throw korv::InvalidOperationException("AdminReward: at least 4 parts required");
    const std::int32_t amount = korv::ParseInt32(parts[0]);
    const StackType type = ParseStackType(parts[1]);
    const std::int32_t itemId = korv::ParseInt32(parts[2]);
    const std::int32_t index = korv::ParseInt32(parts[3]);
    const ItemStack stack(type, amount, static_cast<korv::ItemId>(itemId), index);
    if (validate && !stack.Validate2()) throw korv::InvalidOperationException("Award stack is invalid");
    return stack;
}

std::vector<ItemStack> AdminAwardsParser::ParseAdminAwards(std::string_view text, AdminAwardInvalidMode mode) {
    std::vector<ItemStack> stacks;
    for (const std::string_view line : SplitNonEmpty(text, "\r\n;")) {
        try {
            // Ignore switches off Validate2, so a stack that parses but fails that check is kept;
            // a line that does not parse is dropped in any mode but Throw.
            stacks.push_back(ParseAdminAward(line, mode != AdminAwardInvalidMode::Ignore));
        } catch (const std::exception&) {
            if (mode == AdminAwardInvalidMode::Throw) throw;
        }
    }
    return stacks;
}

std::string AdminAwardsParser::GetString(const ItemStack& stack, bool annotate) {
    std::string text = std::to_string(stack.amount) + " " + std::string(configs::ToString(stack.type)) + " " +
                       std::to_string(static_cast<std::int32_t>(stack.ItemId())) + " " + std::to_string(stack.index);
    if (annotate) text += " " + SharedUtils::GetDebugName(stack);
    return text;
}

std::string AdminAwardsParser::GetString(const std::vector<ItemStack>& stacks, bool annotate) {
    std::string text;
    // Each line ends in a line break, the last one too; an empty list gives an empty text.
    for (const ItemStack& stack : stacks) text += GetString(stack, annotate) + "\n";
    return text;
}

}  // namespace tamrows::modules
