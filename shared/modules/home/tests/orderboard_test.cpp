/*
 * Checks the order board's life: filling its slots, following the player's level, paying for
 * completed orders, bringing special and advertisement orders, throwing orders away and storing
 * its state. OrderboardWorld builds the configs, then a profile, then validates the board once, so
 * a test begins with three regular orders. Requests run inside a request scope through Run or
 * Collect, and the tests then compare the slots, the counters and the inventory. Orders are
 * compared by pointer, because a refilled slot holds a newly made Order.
 */
#include "shared/modules/home/orderboard.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/feature_world.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/test_profile.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::OrderType;
using configs::testing::FailureOf;
using configs::testing::InRequest;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;

// A generator of one kind that hands out a copy of a fixed order.
class FixedGenerator : public configs::OrderboardGenerator {
public:
    // The kind sits on the generator and not on the order, so a test can turn an order on the
    // board into another kind by swapping its generator.
    OrderType kind = OrderType::Normal;
    std::vector<ItemStack> required;
    std::vector<ItemStack> award;

    OrderType orderType() const override { return kind; }
    // Never fails and ignores the board, so an empty slot can be refilled whatever the board's
    // state. Each call makes a new Order, which lets tests tell a refilled slot from an untouched
    // one by its pointer.
    bool TryGenerateOrder(tamrows::Orderboard&, std::shared_ptr<Order>& order) const override {
        order = std::make_shared<Order>();
        order->required = required;
        order->award = award;
        // The order points back to this same shared generator, which is what the comparison with
        // world.regular relies on.
        order->generator = SharedFromOwner();
        return true;
    }
    // Describes the three public fields to Boost.Describe, along with the base class; the two
    // empty lists are for protected and private members.
    BOOST_DESCRIBE_CLASS(FixedGenerator, (configs::OrderboardGenerator), (kind, required, award), (), ())
};

// Loaded order-board settings: a board of 3 orders from level 1 and 2 from level 5, all from the
// regular generator (2 of the item asked, 7 Money, 4 Experience and 7 of the prize item paid), a
// special and an advertisement generator of the same order, a special order every 5 orders, a
// reset cooldown of 60 s and a 1.5 multiplier advantage. The player is at level 4 with 100 of the
// item, on a board filled as at login.
class OrderboardWorld {
public:
    static constexpr korv::Timestamp kStart{1'000'000'000};

    OrderboardWorld() {
        IEconomyBalance::SetCurrent(balance);
        // The item and the prize must exist before the Generator calls, which put item.get() and
        // prize.get() into their stacks; called earlier, they would store null pointers.
        item = MakeItem<configs::ItemData>(100, "item");
        prize = MakeItem<configs::ItemData>(101, "prize");
        regular = Generator(1, OrderType::Normal);
        special = Generator(2, OrderType::Special);
        ads = Generator(3, OrderType::Ads);
        advantage = MakeItem<configs::OrderMultiplierAdvantage>(70, "advantage");
        advantage->multiplier = 1.5f;
        settings = MakeItem<configs::OrderboardData>(50, "board");
        settings->elements = {regular, special, ads};
        // Levels 1 to 4 get three slots and level 5 gets two, so the player at level 4 stands
        // right below the point where the board shrinks.
        settings->levelConfiguration = {Level(1, 3), Level(5, 2)};
        settings->ordersForSpecial = 5;
        settings->specialGenerator = special;
        settings->adsGenerator = ads;
        settings->resetCooldown = korv::Duration::Seconds(60);
        settings->advantage = advantage;
        quest = MakeComponent<configs::ENodeSpecialOrder>(1, "quest");
        expedition = MakeItem<configs::ExpeditionData>(60, "expedition");
        expedition->elements = {quest};
        // The generators and the quest are not listed here: they belong to the elements of the
        // settings and of the expedition.
        configs.Reload({item, prize, settings, advantage, expedition});

        profile = std::make_unique<TestProfile>(kStart);
        // The level has to be set before the validation below, because it decides how many slots
        // are filled.
        inventory().level = 4;
        inventory().RawAdd(item, 100);
        // One validation is enough here. Only a board that went through ServerCreate carries the
        // isFirstUpdate flag that makes its first validation a skip.
        InRequest(1, [&] { board().Validate(); });
    }
    // Clears the current profile before the members are destroyed, so the global pointer does not
    // outlive the profile it names.
    ~OrderboardWorld() { korv::Profile::SetCurrent(nullptr); }

    Orderboard& board() { return profile->GetModule<Orderboard>(false); }
    Inventory& inventory() { return profile->GetModule<Inventory>(false); }
    std::int32_t Owned(const std::shared_ptr<configs::ItemData>& config) {
        return inventory().ItemCount(config->itemId);
    }

    // Runs a request's rule inside a request scope, as the framework does (a response collects
    // the awards).
    template <class TRequest>
    void Run(TRequest& request) {
        InRequest(7, [&] { request.Process(board()); });
    }
    // The id is the slot's index on the board, counted from 0, and not an identity of the order.
    Inventory::RewardsResponse Collect(std::int32_t id) {
        Orderboard::CollectOrder collect;
        collect.id = id;
        return AnswerInRequest<Inventory::RewardsResponse>(collect, board());
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance =
        std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<configs::ItemData> item, prize;
    std::shared_ptr<FixedGenerator> regular, special, ads;
    std::shared_ptr<configs::OrderMultiplierAdvantage> advantage;
    std::shared_ptr<configs::OrderboardData> settings;
    std::shared_ptr<configs::ENodeSpecialOrder> quest;
    std::shared_ptr<configs::ExpeditionData> expedition;

private:
    std::shared_ptr<FixedGenerator> Generator(std::int32_t fileId, OrderType kind) {
        auto generator = MakeComponent<FixedGenerator>(fileId, "generator");
        generator->kind = kind;
        generator->required = {ItemStack::Item(item.get(), 2)};
        // Money comes first, and the tests that read award[0] depend on that position.
        generator->award = {ItemStack::Money(7), ItemStack::Experience(4), ItemStack::Item(prize.get(), 7)};
        return generator;
    }
    configs::OrderPerLevelConfiguration Level(std::int32_t level, std::int32_t size) const {
        configs::OrderPerLevelConfiguration entry;
        entry.level = level;
        entry.totalOrders = size;
        // Only the regular generator is listed for a level. The special and advertisement ones
        // reach the board through their own fields in the settings.
        entry.limits = {{regular, 0, size}};
        return entry;
    }
    bool registered_ = RegisterWithStandIns<SeasonPassDouble, configs::testing::ExpeditionStandIn>();
    configs::testing::LoadedConfigs configs{{}};

public:
    // Declared last so that it is destroyed first, while the configs and the balance its modules
    // use are still alive.
    std::unique_ptr<TestProfile> profile;
};

TEST(Orderboard, ABoardIsFilledAtTheSecondValidationAfterCreationAndFollowsTheLevel) {
    OrderboardWorld world;
    Orderboard& board = world.board();
    board.ServerCreate();
    // The constructor has already filled this board, so its slots are dropped to imitate one that
    // was never filled. The qualified name picks the optional list of the base class.
    board.tamrows::Orderboard::orders.reset();
    EXPECT_TRUE(board.isFirstUpdate);
    EXPECT_EQ(board.specialLeft, 5);
    InRequest(1, [&] { board.Validate(); });
    EXPECT_FALSE(board.isFirstUpdate);
    EXPECT_FALSE(board.tamrows::Orderboard::orders.has_value()) << "the first validation is skipped";

    // The login step fills the board to its level's size.
    Status::AuthRequest login;
    AuthResponseData response;
    Status& status = world.profile->GetModule<Status>(false);
    InRequest(3,
              [&] { LoginSteps::Run(LoginStep::OrderboardValidation, status, login, response).GetResult(); });
    ASSERT_EQ(board.GetOrders().size(), 3u);
    for (const auto& order : board.GetOrders()) ASSERT_TRUE(order && order->generator == world.regular);
    // Remembered because dropping slots must leave the count of generated orders alone, while
    // refilling one must raise it by exactly one.
    const std::int32_t generated = board.totalOrders;

    // A level-up that lowers the board's size drops the surplus slots and reports a change.
    world.inventory().level = 5;
    // Keeps the first order to show that the surplus is cut from the end: slot 0 stays and slot 2
    // goes.
    const std::shared_ptr<Order> first = board.GetOrders()[0];
    bool changed = false;
    InRequest(1, [&] { board.Event(Inventory::LevelUpEvent{}, changed); });
    EXPECT_TRUE(changed);
    ASSERT_EQ(board.GetOrders().size(), 2u);
    EXPECT_EQ(board.GetOrders()[0], first);
    EXPECT_EQ(board.totalOrders, generated);

    // An emptied slot is filled again; a special count that ran out restarts without a special
    // order on the board, and waits while one is there.
    board.GetOrders()[1] = nullptr;
    // No special order is on the board, so this validation does two things: it refills slot 1 and
    // sets the count from 0 back to 5.
    board.specialLeft = 0;
    InRequest(1, [&] { board.Validate(); });
    EXPECT_TRUE(board.GetOrders()[1]);
    EXPECT_EQ(board.totalOrders, generated + 1);
    EXPECT_EQ(board.specialLeft, 5);
    board.specialLeft = 0;
    // The order becomes a special one in place, so the same count of 0 now has to stay 0.
    board.GetOrders()[1]->generator = world.special;
    InRequest(1, [&] { board.Validate(); });
    EXPECT_EQ(board.specialLeft, 0);
}

TEST(Orderboard, TheStoredStateIsTheBoardInItsOwnFieldOrder) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    OrderboardWorld world;
    Orderboard& board = world.board();
    // Members holding their empty values are left out; these hold none.
    board.dailyOrders = 1;
    board.isFirstUpdate = true;
    const StoredDocument stored(korv::Serialization::Serialize(board));
    const std::vector<StoredElement> expected = {
        {"dailyOrders", BSON_TYPE_INT32}, {"totalOrders", BSON_TYPE_INT32},  {"specialLeft", BSON_TYPE_INT32},
        {"orders", BSON_TYPE_ARRAY},      {"isFirstUpdate", BSON_TYPE_BOOL},
    };
    // The lists are compared element by element, so a changed field order fails just as a missing
    // field does.
    EXPECT_EQ(stored.Elements(), expected);
    EXPECT_EQ(stored.Elements({"orders"}).size(), 3u);
    EXPECT_EQ(stored.Elements({"orders", "0"}).front().name, "required");

    // A board never filled keeps its slots null (left out), an emptied one an empty list; each
    // reads back as it was.
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        if (filled) {
            board.tamrows::Orderboard::orders.emplace();
        } else {
            board.tamrows::Orderboard::orders.reset();
        }
        const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(board);
        std::vector<std::string> names;
        for (const StoredElement& element : StoredDocument(bytes).Elements()) names.push_back(element.name);
        EXPECT_EQ(std::find(names.begin(), names.end(), "orders") != names.end(), filled);
        // GetOrders gives an empty list in both cases, so the null state shows only in the stored
        // names and in has_value().
        EXPECT_TRUE(board.GetOrders().empty());
        Orderboard read;
        korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
        EXPECT_EQ(read.tamrows::Orderboard::orders.has_value(), filled);
    }
}

TEST(Orderboard, CollectingPaysCurrencyAndExperienceMultipliedWhileTheAdvantageIsTaken) {
    struct Case {
        bool taken;
        std::int32_t money, experience;
    };
    // With the 1.5 multiplier 7 Money becomes 10.5 and is paid as 11, and 4 Experience becomes 6.
    for (const Case row : {Case{false, 7, 4}, Case{true, 11, 6}}) {
        SCOPED_TRACE(row.taken);
        OrderboardWorld world;
        world.profile->GetModule<SeasonPassDouble>(false).taken = row.taken;
        // Holding the pointer keeps the collected order alive, so the next order cannot reuse its
        // address and the comparison below means something.
        const std::shared_ptr<Order> order = world.board().GetOrders()[0];
        const std::int32_t generated = world.board().totalOrders;
        const Inventory::RewardsResponse response = world.Collect(0);
        EXPECT_EQ(world.Owned(world.item), 98);
        EXPECT_EQ(world.inventory().money(), row.money);
        EXPECT_EQ(world.inventory().experience, row.experience);
        EXPECT_EQ(world.Owned(world.prize), 7) << "items are never multiplied";
        EXPECT_EQ(response.rewards.size(), 3u);
        // The order's own list keeps its amounts; the slot holds the next order.
        EXPECT_EQ(order->award[0].amount, 7);
        // The multiplied amount must not leak back into the generator, or each later order would
        // pay more than the last.
        EXPECT_EQ(world.regular->award[0].amount, 7);
        EXPECT_NE(world.board().GetOrders()[0], order);
        EXPECT_EQ(world.board().totalOrders, generated + 1);
    }
}

TEST(Orderboard, AnAdvertisementOrderSpendsItsItemsAndPaysNothing) {
    OrderboardWorld world;
    // Only the generator changes. The order still lists 7 Money, 4 Experience and 7 prizes, so the
    // missing payment comes from its kind and not from an empty award.
    world.board().GetOrders()[1]->generator = world.ads;
    const Inventory::RewardsResponse response = world.Collect(1);
    EXPECT_EQ(world.Owned(world.item), 98);
    EXPECT_EQ(world.inventory().money(), 0);
    EXPECT_EQ(world.Owned(world.prize), 0);
    EXPECT_TRUE(response.rewards.empty());
}

TEST(Orderboard, EveryFifthCompletionBringsASpecialOrderAndASpecialOneAnAdvertisementOrder) {
    OrderboardWorld world;
    ASSERT_EQ(world.board().specialLeft, 5);
    // The kind of the order slot 0 receives, and the count left, after each completion there.
    const std::vector<OrderType> kinds = {
        OrderType::Normal, OrderType::Normal, OrderType::Normal, OrderType::Normal, OrderType::Special,
        OrderType::Ads,    OrderType::Normal, OrderType::Normal, OrderType::Normal, OrderType::Special};
    // The fifth completion brings the count to 0 and a special order. Collecting that one starts
    // again from 5 and counts itself, which leaves 4. The advertisement order counts too, taking 4
    // to 3, so the next special order arrives at the tenth completion.
    const std::vector<std::int32_t> left = {4, 3, 2, 1, 0, 4, 3, 2, 1, 0};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Ten completions take 10 * 2 = 20 of the 100 items, so the stock never decides the
        // outcome.
        world.Collect(0);
        EXPECT_EQ(world.board().GetOrders()[0]->type(), kinds[i]);
        EXPECT_EQ(world.board().specialLeft, left[i]);
    }
}

TEST(Orderboard, AnOrderIsThrownAwayOnlyWhereTheClientOffersIt) {
    struct Case {
        const char* name;
        std::int32_t level;
        korv::Duration cooldown;
        // The order carries the quest node, completed or not.
        bool quest, questCompleted;
        bool cancels;
    };
    // Each refused row changes a single condition of the first row, so the refusal can be put down
    // to that condition.
    const Case cases[] = {
        {"level 4", 4, korv::Duration::Seconds(60), false, false, true},
        {"below level 4", 3, korv::Duration::Seconds(60), false, false, false},
        {"no reset cooldown", 4, korv::Duration::Zero, false, false, false},
        {"quest running", 4, korv::Duration::Seconds(60), true, false, false},
        {"quest completed", 4, korv::Duration::Seconds(60), true, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        OrderboardWorld world;
        world.settings->resetCooldown = row.cooldown;
        // Level 3 still has three slots, so slot 2 exists in every row.
        world.inventory().level = row.level;
        const std::shared_ptr<Order> order = world.board().GetOrders()[2];
        if (row.quest) order->quest = world.quest;
        if (row.questCompleted) {
            // The completion is recorded in the expedition's progress under the quest's file id.
            // Without that entry an order carrying the quest cannot be thrown away.
            world.profile->GetModule<configs::testing::ExpeditionStandIn>(false)
                .Start(*world.expedition)
                .completed.Set(world.quest->fileId, true);
        }
        Orderboard::ResetOrder reset;
        reset.id = 2;
        const std::string failure = FailureOf([&] { world.Run(reset); });
        if (!row.cancels) {
            EXPECT_EQ(failure, "Unable to cancel order at this level");
            // A refused request leaves the very same order in its slot.
            EXPECT_EQ(world.board().GetOrders()[2], order);
            continue;
        }
        EXPECT_EQ(failure, "");
        const std::shared_ptr<Order> next = world.board().GetOrders()[2];
        ASSERT_NE(next, order);
        // The clock has not moved since kStart, so the cooldown ends exactly 60 seconds after it.
        EXPECT_EQ(next->cooldown, OrderboardWorld::kStart + row.cooldown);
        // The new order waits out its cooldown before it can be completed or thrown away.
        EXPECT_THROW(world.Run(reset), korv::NotReadyException);
        EXPECT_THROW(world.Collect(2), korv::NotReadyException);
    }
}

TEST(Orderboard, ASlotOutsideTheBoardFailsTheRequest) {
    OrderboardWorld world;
    // The nearest indexes outside a board of three, whose slots run from 0 to 2.
    for (const std::int32_t id : {-1, 3}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(world.Collect(id), korv::IndexOutOfRangeException);
        Orderboard::ResetOrder reset;
        reset.id = id;
        EXPECT_THROW(world.Run(reset), korv::IndexOutOfRangeException);
        Orderboard::SpeedupCooldown speedup;
        speedup.id = id;
        EXPECT_THROW(world.Run(speedup), korv::IndexOutOfRangeException);
    }
    // The index is checked before anything is spent, so the failed collections cost no items.
    EXPECT_EQ(world.Owned(world.item), 100);
}

}  // namespace
}  // namespace tamrows::modules::testing
