/*
 * Pins down the text form of award stacks, "amount type item extra", by parsing lines, checking
 * the stack or error that comes back, and printing stacks as text again. Single lines go through
 * ParseAdminAward, where a flag turns validation on; lists go through ParseAdminAwards, where a
 * mode decides what a bad line does. The fixture loads a single item, so a line can pass or fail
 * validation by its item id alone.
 */
#include "shared/modules/admin_awards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using configs::StackType;

constexpr auto kItem1234 = static_cast<korv::ItemId>(1234);

// Item 1234 is loaded, so validated Item stacks of it pass.
class AdminAwardsTest : public ::testing::Test {
protected:
    configs::testing::LoadedConfigs configs{{configs::testing::MakeItem<configs::ItemData>(1234)}};
};

// Folds the outcome of a parse into one string that the table can compare: the full message for an
// invalid operation, a fixed word for the other two errors, empty text for success. An exception
// of another type escapes and fails the test.
std::string ErrorOf(std::string_view line, bool validate) {
    try {
        AdminAwardsParser::ParseAdminAward(line, validate);
    } catch (const korv::InvalidOperationException& error) {
        return error.what();
    } catch (const korv::FormatException&) {
        return "format";
    } catch (const korv::ArgumentException&) {
        return "argument";
    }
    return "";
}

TEST_F(AdminAwardsTest, LinesSplitAtRunsOfSpacesAndUnderscores) {
    // The last line shows that a leading run of separators makes no empty part and that whatever
    // follows the fourth part is ignored.
    for (const char* line : {"10 Item 1234 0", "10_Item_1234_0", "10__Item_1234_0_", "_ 10 Item 1234 0 extra 7"}) {
        const ItemStack stack = AdminAwardsParser::ParseAdminAward(line, true);
        EXPECT_TRUE(stack.EqualWithAmount(ItemStack(StackType::Item, 10, kItem1234, 0))) << line;
    }
    EXPECT_EQ(AdminAwardsParser::GetString(AdminAwardsParser::ParseAdminAward("10_Item_1234_0", true), false),
              "10 Item 1234 0");
    EXPECT_EQ(AdminAwardsParser::GetString(AdminAwardsParser::ParseAdminAward("-3 Currency 0 2", false), false),
              "-3 Currency 0 2");
}

TEST_F(AdminAwardsTest, BadLinesFailWithTheirOwnErrors) {
    // The type has to be a name in its exact case, so "item" and "3" are refused. A tab is no
    // separator and stays attached to the type name, which then matches nothing.
    const struct {
        const char* line;
        bool validate;
        std::string error;
    } cases[] = {
        {"5 Item 1234", false, "AdminReward: at least 4 parts required"},
        {"", false, "AdminReward: at least 4 parts required"},
        {"5 item 1234 0", false, "argument"},
        {"5 3 1234 0", false, "argument"},
        {"5 \tItem 1234 0", false, "argument"},
        {"5x Item 1234 0", false, "format"},
        {"5 Item 99999999999 0", false, "format"},
        {"0 Item 1234 0", true, "Award stack is invalid"},
        {"1 Item 4321 0", true, "Award stack is invalid"},
        {"0 Item 1234 0", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.line, c.validate), c.error) << c.line;
    EXPECT_EQ(AdminAwardsParser::ParseAdminAward("0 Item 1234 0", false).amount, 0);
}

TEST_F(AdminAwardsTest, ListsTreatBadLinesByMode) {
    EXPECT_TRUE(AdminAwardsParser::ParseAdminAwards("", AdminAwardInvalidMode::Throw).empty());
    // The empty entry between the two semicolons gives no stack, and items 1 and 2 are kept
    // although they are not loaded, because Ignore does not validate.
    const std::vector<ItemStack> two = AdminAwardsParser::ParseAdminAwards("1 Item 1 0;;2 Item 2 0", AdminAwardInvalidMode::Ignore);
    ASSERT_EQ(two.size(), 2U);
    EXPECT_EQ(two[1].amount, 2);

    // Four entries, parted by each accepted line end. Skip drops the zero amount and "bad",
    // leaving 2; Ignore drops only "bad", which cannot be parsed, leaving 3.
    const std::string text = "1 Item 1234 0\r\n0 Item 1234 0\nbad;2 Currency 0 1";
    EXPECT_EQ(AdminAwardsParser::ParseAdminAwards(text, AdminAwardInvalidMode::Skip).size(), 2U);
    EXPECT_EQ(AdminAwardsParser::ParseAdminAwards(text, AdminAwardInvalidMode::Ignore).size(), 3U);
    EXPECT_THROW(AdminAwardsParser::ParseAdminAwards(text, AdminAwardInvalidMode::Throw), korv::InvalidOperationException);
}

TEST_F(AdminAwardsTest, ListsPrintOneLinePerStack) {
    const std::vector<ItemStack> stacks = {ItemStack(StackType::Item, 2, kItem1234), ItemStack::Experience(5)};
    EXPECT_EQ(AdminAwardsParser::GetString(stacks, false), "2 Item 1234 0\n5 Experience 0 0\n");
    EXPECT_EQ(AdminAwardsParser::GetString(ItemStack::Experience(5), true), "5 Experience 0 0 Experience");
    const std::string printed = AdminAwardsParser::GetString(stacks, false);
    // Printed text ends with a newline, so this round trip also shows that the empty rest after it
    // is no error, even in Throw mode.
    EXPECT_EQ(AdminAwardsParser::GetString(AdminAwardsParser::ParseAdminAwards(printed, AdminAwardInvalidMode::Throw), false),
              printed);
}

}  // namespace
}  // namespace tamrows::modules
