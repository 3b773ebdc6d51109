/*
 * Checks which text describes each kind of item stack. The fixture loads a few configs into the
 * shared-logic singleton and installs its own description collections for currencies and energy;
 * the tests then ask UserGlobal::GetDescription and compare key texts. Configs and collections are
 * process-wide, so TearDown unloads the former and puts the saved collections back. The second
 * test works on those saved collections instead of the fixture's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/user_global.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/localization/static_localization.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/special_reward.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::client::testing {
namespace {

using configs::CurrencyType;
using configs::EnergyType;
using configs::ItemStack;
using configs::StackType;
using korv::localization::Lkey;

// A special reward with a description of its own.
class Medal final : public configs::GameItem, public ISpecialReward {
public:
    // Carries an explicit key, so the result can be told apart from a key that has only its
    // placeholder.
    Lkey<> description{std::string("Medals.Gold.description"), "Золотая медаль"};
    // This and the other overrides are empty answers that satisfy the interface; only the
    // description matters here.
    bool Award(std::int32_t, const TransactionInfo&, std::int32_t&) override { return false; }
    void Spend(std::int32_t, const TransactionInfo&, std::int32_t&) override {}
    std::int32_t resourceCount() const override { return 0; }
    std::shared_ptr<Icon> resourceIcon() const override { return nullptr; }
    Lkey<> resourceName() const override { return {}; }
    Lkey<> resourceDescription() const override { return description; }
    SpecialRewardType type() const override { return SpecialRewardType::Special; }
};

// A node producing an expedition item.
class Producer final : public configs::ExpeditionNode, public configs::IExpeditionItemProducer {
public:
    // Left untouched in node 2, whose empty description brings out the default text.
    configs::ExpeditionItem item;
    const configs::ExpeditionItem& expeditionItem() const override { return item; }
};

// Loaded configs: an item, a special reward and an expedition (id 40) of a described producer
// (node 1), a producer without a description (node 2) and a plain node (node 3). The description
// collections are installed the way the guidance-hint layer installs its own, named by a key pass.
class DescriptionTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // Copied before the next line replaces the global value; TearDown and the second test both
        // rely on this copy.
        saved = UserGlobal::DescriptionKeys();
        // These are pointers to fixture members, so they may stay installed only while the fixture
        // lives.
        UserGlobal::DescriptionKeys() = {&currency, &energy};
        // The naming pass joins prefix, collection name and value: "Test", "CurrencyDescription"
        // and Cash give "Test.CurrencyDescription.Cash". Without it a key would have only its
        // placeholder.
        korv::localization::StaticKeyClass hints;
        hints.name = "Hints";
        hints.prefixAttribute = korv::localization::LocalizationPrefixAttribute{"Test"};
        hints.fields = {korv::localization::StaticKeyField::Collection("CurrencyDescription", &currency),
                        korv::localization::StaticKeyField::Collection("EnergyDescription", &energy)};
        korv::localization::StaticLocalization::LocalizeStaticKeys(hints);

        // Item, medal and expedition share one range of ids: 1, 2 and 40 are taken, while 7, 8 and
        // 41 stay free for the rows about absent configs.
        apple->itemId = static_cast<korv::ItemId>(1);
        apple->description = Lkey<>(std::string("Items.Apple.description"), "Яблоко");
        // Differs from the description's key, so the item-chance row can show that the name is
        // used and not the description.
        apple->caption = Lkey<>(std::string("Items.Apple"), "Яблоко");
        medal->itemId = static_cast<korv::ItemId>(2);
        // The file id is the number by which a stack names its node; 1 to 3 exist and 9 does not.
        described->fileId = static_cast<korv::FileId>(1);
        described->item.description = Lkey<>(std::string("Quest.Bag.description"), "Мешок");
        undescribed->fileId = static_cast<korv::FileId>(2);
        plain->fileId = static_cast<korv::FileId>(3);
        korv::ConfigType::Of<configs::ExpeditionData>();
        expedition->itemId = static_cast<korv::ItemId>(40);
        expedition->elements = {described, undescribed, plain};
        expedition->Init();
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({apple, medal, expedition});
    }
    void TearDown() override {
        // An empty list unloads the configs, so later tests do not find these items.
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({});
        korv::SharedLogicBase::Start(nullptr);
        // Must happen before the fixture is destroyed, or the global keys would point at
        // collections that no longer exist.
        UserGlobal::DescriptionKeys() = saved;
        KernelTest::TearDown();
    }

    StackDescriptionKeys saved;
    // Asked for through the pointers installed in SetUp; they start empty of names and get them
    // from the key pass.
    korv::localization::LkeyCollection<CurrencyType> currency;
    korv::localization::LkeyCollection<EnergyType> energy;
    std::shared_ptr<configs::ItemData> apple = std::make_shared<configs::ItemData>();
    std::shared_ptr<Medal> medal = std::make_shared<Medal>();
    std::shared_ptr<configs::ExpeditionData> expedition = std::make_shared<configs::ExpeditionData>();
    std::shared_ptr<Producer> described = std::make_shared<Producer>();
    std::shared_ptr<Producer> undescribed = std::make_shared<Producer>();
    std::shared_ptr<configs::ExpeditionNode> plain = std::make_shared<configs::ExpeditionNode>();
};

// The key text of a description, its placeholder in angle brackets when it has none; none for none.
std::optional<std::string> KeyText(const korv::localization::LStringPtr& description) {
    // Keeps "no description" apart from a description whose key is merely unset.
    if (!description) return std::nullopt;
    const auto key = std::dynamic_pointer_cast<Lkey<>>(description);
    // A localized string of another class gives this fixed text, so a mismatch is readable in the
    // failure.
    if (!key) return "not a plain key";
    // An unnamed key for Money reads "<Money>"; a named one gives its key without brackets.
    return key->key().value_or("<" + key->placeholder() + ">");
}

TEST_F(DescriptionTest, EachStackTypeIsDescribedByItsOwnText) {
    // Such a stack keeps the expedition's id in the item id and the node's file id in the last
    // argument.
    const auto expeditionItem = [](std::int32_t expeditionId, std::int32_t node) {
        return ItemStack(StackType::ExpeditionItem, 1, static_cast<korv::ItemId>(expeditionId), node);
    };
    // Passed through the same KeyText, so the row follows the constant whatever key it holds.
    const std::optional<std::string> defaultText = KeyText(std::make_shared<Lkey<>>(ItemStackExtensions::ExpeditionItemDefaultDescription));
    struct Case {
        const char* what;
        ItemStack stack;
        std::optional<std::string> expected;
    };
    // Anything that cannot be resolved gives no description instead of failing. A Special stack
    // needs more than an existing id: the apple is loaded but is no special reward. Within
    // expedition 40, node 1 has its own text, node 2 produces an item without one and gets the
    // default, and node 3 produces nothing. Kinds without a description, from item chance onward,
    // answer with a name.
    const std::vector<Case> cases{
        {"cash", ItemStack::Cash(5), "Test.CurrencyDescription.Cash"},
        {"web tokens", ItemStack::WebTokens(1), "Test.CurrencyDescription.WebTokens"},
        {"secondary energy", ItemStack::Energy(EnergyType::Secondary, 3), "Test.EnergyDescription.Secondary"},
        {"item", ItemStack::Item(apple.get(), 2), "Items.Apple.description"},
        {"missing item", ItemStack(StackType::Item, 1, static_cast<korv::ItemId>(7)), std::nullopt},
        {"special reward", ItemStack::Special(medal.get(), 1), "Medals.Gold.description"},
        {"special stack of an item", ItemStack(StackType::Special, 1, apple->itemId), std::nullopt},
        {"missing special reward", ItemStack(StackType::Special, 1, static_cast<korv::ItemId>(8)), std::nullopt},
        {"described expedition item", expeditionItem(40, 1), "Quest.Bag.description"},
        {"expedition item without a description", expeditionItem(40, 2), defaultText},
        {"node of a kind that produces nothing", expeditionItem(40, 3), std::nullopt},
        {"missing node", expeditionItem(40, 9), std::nullopt},
        {"missing expedition", expeditionItem(41, 1), std::nullopt},
        {"item chance: its name", ItemStack(StackType::ItemChance, 1, apple->itemId), "Items.Apple"},
        {"experience: its name", ItemStack::Experience(10), GlobalKeys::Experience.key().value_or("<Experience>")},
        {"nothing: unknown", ItemStack::None, GlobalKeys::Unknown.key().value_or("<Unknown>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyText(UserGlobal::GetDescription(c.stack)), c.expected) << c.what;
    }
    // Equal text would also fit a separate key with the same name, so identity is checked as well.
    const auto first = std::dynamic_pointer_cast<Lkey<>>(UserGlobal::GetDescription(ItemStack::Item(apple.get(), 1)));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->SameKey(apple->description)) << "the item's own key, not a copy";
}

TEST_F(DescriptionTest, TheDefaultCollectionsMakeOneKeyPerValueNamedAfterIt) {
    // These collections had no key pass in this fixture, hence the bracketed placeholders below.
    UserGlobal::DescriptionKeys() = saved;
    EXPECT_EQ(KeyText(UserGlobal::GetDescription(ItemStack::Money(1))), "<Money>");
    EXPECT_EQ(KeyText(UserGlobal::GetDescription(ItemStack::Energy(EnergyType::Normal, 1))), "<Normal>");
    // Only Money was asked for here, yet the visit lists three keys, one per currency; a new
    // currency value changes this number.
    EXPECT_EQ(saved.currency->KeysToLocalize().size(), 3u) << "a visit adds the values not asked for yet";
    // Another amount of the same currency: the key depends on the value alone, not on the count.
    const auto again = std::dynamic_pointer_cast<Lkey<>>(UserGlobal::GetDescription(ItemStack::Money(2)));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->SameKey(*(*saved.currency)[CurrencyType::Money])) << "one key per value, kept";

    // With both pointers null the lookup answers null and does not dereference them. TearDown
    // restores the saved ones.
    UserGlobal::DescriptionKeys() = {};
    EXPECT_EQ(UserGlobal::GetDescription(ItemStack::Cash(1)), nullptr);
    EXPECT_EQ(UserGlobal::GetDescription(ItemStack::Energy(EnergyType::Normal, 1)), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
