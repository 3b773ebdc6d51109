/*
 * Turns Secondary energy in a list of stacks into Normal energy, or leaves it, depending on what
 * the installed IExpeditionEnergyUse answers. The cases share one input list and differ in the
 * installed use: none, one that refuses and one that accepts. That use is static state reached
 * through Install, so the test installs null again once the cases are done.
 */
#include "shared/configs/catalog/core/energy_stacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {
namespace {

// Answers for the Secondary type as told.
class SecondaryUse final : public IExpeditionEnergyUse {
public:
    explicit SecondaryUse(bool useful) : useful_(useful) {}
    bool IsEnergyTypeUseful(EnergyType type) const override { return type == EnergyType::Secondary && useful_; }

private:
    bool useful_;
};

TEST(EnergyStacksTest, SpecialEnergyNoExpeditionUsesBecomesNormalInACopy) {
    const ItemStack secondary = ItemStack::Energy(EnergyType::Secondary, 4);
    const std::vector<ItemStack> stacks{ItemStack::Cash(2), secondary, ItemStack::Energy(EnergyType::Normal, 3)};
    // The Secondary 4 becomes a Normal 4 in its own place. It is not merged with the Normal 3
    // behind it, so three stacks stay three.
    const std::vector<ItemStack> converted{ItemStack::Cash(2), ItemStack::Energy(EnergyType::Normal, 4),
                                           ItemStack::Energy(EnergyType::Normal, 3)};
    struct Case {
        const char* name;
        std::shared_ptr<const IExpeditionEnergyUse> use;
        bool turned;
    };
    const Case cases[] = {
        {"without an expedition module only Normal is useful", nullptr, true},
        {"no running expedition uses it", std::make_shared<SecondaryUse>(false), true},
        {"a running expedition uses it", std::make_shared<SecondaryUse>(true), false},
    };
    for (const Case& c : cases) {
        IExpeditionEnergyUse::Install(c.use);
        EXPECT_TRUE(IExpeditionEnergyUse::IsUseful(EnergyType::Normal)) << c.name;
        const std::vector<ItemStack> result = ConvertSpecialEnergyToRegularWhenNoExpeditionsActive(stacks);
        // A fatal check, because the loop below indexes both lists by the positions of the result.
        ASSERT_EQ(result.size(), stacks.size()) << c.name;
        for (std::size_t i = 0; i < result.size(); ++i)
            EXPECT_TRUE(result[i].EqualWithAmount((c.turned ? converted : stacks)[i])) << c.name << " " << i;
        // The input must still hold Secondary 4 even when the result holds Normal 4.
        EXPECT_TRUE(stacks[1].EqualWithAmount(secondary)) << c.name;
    }
    IExpeditionEnergyUse::Install(nullptr);
    // No balance installed: the energy icon cannot be read.
    EXPECT_THROW(GetIcon(EnergyType::Normal), korv::InvalidOperationException);
}

}  // namespace
}  // namespace tamrows::configs
