/*
 * Drives the order board screen against real Orderboard and Expedition modules with a hand-built
 * scene and a fake request sender. The fixture wires the views; a test then sets the orders, opens
 * the screen, taps through its public methods and checks the cards, the sent requests and the
 * screen lock. Module changes reach the open screen through NotifyChanges, while answers come only
 * when a test calls Succeed or Refuse. Cases that share one screen close it and run frames before
 * the next opening.
 */
#include "client/screens/home/stations/orderboard_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/stations/tests/support/station_test.h"
#include "client/screens/home/stations/station_screen_types.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/orderboard.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::OrderType;
using configs::testing::MakeItem;

// The order board over an Orderboard and an Expedition module, with a card template (selection
// frame, cooldown mark, background and the two new-order clips), a detail card and a strip of five
// progress slots, each with a check-in clip. A special order comes every five orders.
class OrderboardScreenTest : public StationTest {
protected:
    // With both ordersForSpecial and specialLeft at 5 the board starts with 5 - 5 = 0 filled
    // progress slots. Level 5 is above the limit for throwing orders away, so only the test that
    // lowers the level meets that limit.
    OrderboardScreenTest() {
        profile.Add(board);
        profile.Add(expedition);
        profile.inventory.level = 5;
        data->ordersForSpecial = 5;
        board.specialLeft = 5;
        // SetOrders assigns through *board.orders, so the list has to exist before a test calls
        // it.
        board.orders.emplace();
        screen = &Screen<OrderboardScreen>("Orderboard", [this](OrderboardScreen& s, engine::core::SceneObject& o) {
            // Every part gets a UiRect on creation, so the components added to it afterwards find
            // one.
            auto part = [&](const char* name, engine::core::SceneObject* parent) -> engine::core::SceneObject& {
                engine::core::SceneObject& object = world.gui.Object(name, parent);
                object.Add<engine::ui::UiRect>();
                return object;
            };
            engine::core::SceneObject& cards = part("Cards", &o);
            engine::core::SceneObject& card = part("Card", &cards);
            auto& animations = card.Add<UIAnimations>();
            engine::core::SceneObject& background = part("Background", &card);
            auto& view = AddRead<OrderView>(card);
            view.backgroundImage = &background.Add<engine::ui::SpriteImage>();
            view.selection = &part("Selection", &card).Add<engine::ui::SpriteImage>();
            view.wait = &part("Wait", &card).Add<engine::ui::SpriteImage>();
            view.completable = &part("Completable", &card).Add<engine::ui::SpriteImage>();
            view.rewards.view = ListTemplate(card, "Rewards");
            // Two sprites stand against three order types on purpose: Ads has no entry of its own
            // and exercises the rule for kinds past the end.
            view.orderTypeBg = {SpriteField{{}, cardSprites[0]}, SpriteField{{}, cardSprites[1]}};
            // The two clips are separate, so a card can play a different one for a special order.
            // Tests ask NewOrderPlays, which accepts either.
            view.newOrderRegularAnim = animations.AddClip(OneShotClip(1));
            view.newOrderSpecialAnim = animations.AddClip(OneShotClip(1));
            s.orders.view = &view;
            s.content = &part("Content", &o);
            s.selectOrderMessage = &part("Hint", &o);
            s.cardStateActive = &part("Active", s.content.Get());
            s.cardStateCooldown = &part("Cooldown", s.content.Get());
            s.deleteButton = &part("Delete", s.cardStateActive.Get()).Add<engine::ui::Button>();
            s.cardBackground = &part("Card background", &o).Add<engine::ui::SpriteImage>();
            s.cardBackgroundSprites = {SpriteField{{}, cardSprites[0]}, SpriteField{{}, cardSprites[1]}};
            engine::core::SceneObject& strip = part("Strip", &o);
            // Five slots match ordersForSpecial = 5, so slot i stands for the completed order
            // number i + 1.
            for (int i = 0; i < 5; ++i) {
                engine::core::SceneObject& slot = part(("Slot " + std::to_string(i)).c_str(), &strip);
                auto& item = slot.Add<OrderProgressItemView>();
                item.image = &slot.Add<engine::ui::SpriteImage>();
                item.animations = slot.Add<UIAnimations>().AddClip(OneShotClip(1));
                s.progress.push_back(&item);
            }
        });
    }
    // The service slots are reached through a global Current(), and some tests fill them with
    // lambdas that refer to their own locals. Resetting both here keeps such a lambda from being
    // called by a later test.
    ~OrderboardScreenTest() override {
        WorldObjectServices::Reset();
        HomeObjectServices::Reset();
    }

    // The amount doubles as the order's identity in these tests, because orders are compared by
    // their requirements. The type is expressed only through the generator, and a Normal order has
    // none. A cooldown is given in seconds from now: 60 at clock time 1000 ends at 1060, and 0
    // leaves the cooldown unset.
    std::shared_ptr<Order> MakeOrder(std::int32_t amount, OrderType type = OrderType::Normal, std::int32_t cooldown = 0) {
        auto order = std::make_shared<Order>();
        order->required = {ItemStack::Item(wood.get(), amount)};
        order->award = {ItemStack::Money(10)};
        if (type == OrderType::Special) order->generator = std::make_shared<configs::SpecialOrderGenerator>();
        if (type == OrderType::Ads) order->generator = std::make_shared<configs::AdsOrderGenerator>();
        if (cooldown > 0) order->cooldown = korv::Timestamp(clock.now + cooldown);
        return order;
    }
    // A quest order whose quest node's expedition is not completed.
    std::shared_ptr<Order> QuestOrder() {
        // The node gets its owner as a raw pointer, so the fixture keeps the expedition in its own
        // list for as long as the order may ask for it. Index 0 matches the node's place in the
        // owner's elements.
        auto order = MakeOrder(1);
        auto owner = std::make_shared<configs::ExpeditionData>();
        order->quest = std::make_shared<configs::ENodeSpecialOrder>();
        owner->elements = {order->quest};
        order->quest->SetOwned(owner.get(), 0);
        expeditions.push_back(owner);
        return order;
    }
    // Replacing the list tells nobody by itself; the notification is what makes an open screen
    // redraw. Before the first Open it just prepares the data.
    void SetOrders(std::vector<std::shared_ptr<Order>> orders) {
        *board.orders = std::move(orders);
        board.NotifyChanges();
    }
    void Open() {
        (void)OrderboardScreen::Show();
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    // An index past the shown cards throws through at(), so a missing card fails the test instead
    // of reading past the list.
    OrderView& Card(int i) { return *screen->orders.Elements().at(static_cast<std::size_t>(i)); }
    bool NewOrderPlays(int i) { return Card(i).newOrderRegularAnim.IsPlaying() || Card(i).newOrderSpecialAnim.IsPlaying(); }
    template <class TRequest>
    int Count() const {
        return static_cast<int>(Sent<TRequest>().size());
    }
    // Compares the components exactly, which suits rotations that are assigned and not calculated.
    // The same rotation stored with all signs reversed would count as different.
    static bool Same(const engine::math::Quaternion& a, const engine::math::Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    TestGameClock clock{profile, 1000};
    modules::Orderboard board;
    modules::Expedition expedition;
    std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions;
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(0x3001, "wood");
    std::shared_ptr<configs::OrderboardData> data = MakeItem<configs::OrderboardData>(0x3002, "orderboard");
    // Built from wood and data, so it must stay declared after both: members are initialized in
    // the order of their declaration.
    configs::testing::LoadedConfigs loaded{{wood, data}};
    std::vector<std::shared_ptr<engine::render::Sprite>> cardSprites = {std::make_shared<engine::render::Sprite>(),
                                                                        std::make_shared<engine::render::Sprite>()};
    OrderboardScreen* screen = nullptr;
};

// The HUD's order-board button and the order-board building open the board through this slot.
TEST_F(OrderboardScreenTest, TheWorldObjectsSlotOpensTheBoard) {
    // Installs the real openers, then calls the slot as a building would, so the test covers the
    // wiring as well as the screen.
    InstallStationScreenServices(WorldObjectServices::Current(), HomeObjectServices::Current());
    SetOrders({MakeOrder(1)});
    WorldObjectServices::Current().showOrderboardScreen();
    world.Frames(5);
    EXPECT_TRUE(screen->visible());
    EXPECT_EQ(screen->orders.itemsCount(), 1);
}

TEST_F(OrderboardScreenTest, OfTwoNewOrdersOnlyTheFirstAnimatesAndTheSecondNeverDoes) {
    // The orders present at the first opening are the baseline and count as already seen, so
    // neither card plays.
    SetOrders({MakeOrder(1), MakeOrder(2)});
    Open();
    EXPECT_FALSE(NewOrderPlays(0));
    EXPECT_FALSE(NewOrderPlays(1));

    // The first order is a new object with the same requirement of 1 wood, and its card stays
    // still: a changed pointer alone does not make an order new. Slots 1 and 2 both differ from
    // before, yet only slot 1 plays.
    SetOrders({MakeOrder(1), MakeOrder(3), MakeOrder(4)});
    EXPECT_FALSE(NewOrderPlays(0));
    EXPECT_TRUE(NewOrderPlays(1));
    EXPECT_FALSE(NewOrderPlays(2));
    // All three orders are remembered at once, including the one that did not animate. That is why
    // slot 2 is no longer new at the next notification.
    ASSERT_EQ(screen->lastOrders.size(), 3u);
    EXPECT_TRUE(screen->lastOrders[2]->RequirementsEquals(*MakeOrder(4)));

    // Lets the clip run out first, so that a clip playing after the notification could only have
    // been started by it.
    world.Frames(90);
    board.NotifyChanges();
    EXPECT_FALSE(NewOrderPlays(1));
    EXPECT_FALSE(NewOrderPlays(2));
}

// k filled slots on opening play nothing; one more completed order checks in slot k-1 only.
TEST_F(OrderboardScreenTest, OnlyTheSlotFilledByANewlyCompletedOrderChecksIn) {
    struct Case {
        const char* name;
        // Both are values of specialLeft, so the filled count is 5 minus them. Going from 3 to 2
        // means two filled slots become three, and the third one, index 2, checks in.
        std::int32_t openLeft, laterLeft;
        // -1 equals no slot index, so the loop below then expects every slot to stay still.
        int checkIn;
    };
    const std::vector<Case> cases = {
        {"two filled, then three", 3, 2, 2},
        {"none filled, then one", 5, 4, 0},
        {"two filled, unchanged", 3, 3, -1},
    };
    SetOrders({MakeOrder(1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.specialLeft = c.openLeft;
        Open();
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(screen->progress[i]->animations.IsPlaying()) << "slot " << i << " on opening";
        board.specialLeft = c.laterLeft;
        board.NotifyChanges();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(screen->progress[i]->animations.IsPlaying(), i == c.checkIn) << "slot " << i;
            EXPECT_EQ(screen->progress[i]->image->sprite, nullptr);
        }
        EXPECT_EQ(screen->progressIndex, 5 - c.laterLeft);
        // Closing and running the frames makes the next pass a real opening with its own baseline,
        // and no clip is left over from this pass.
        screen->Close();
        world.Frames(90);
    }
}

// Below level 4 no order can be thrown away; a quest order only once its quest node is completed.
TEST_F(OrderboardScreenTest, TheDeleteButtonFollowsTheLevelAndTheQuestNode) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool quest;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"level 3", 3, false, false},
        {"level 4", 4, false, true},
        {"level 4, quest node not completed", 4, true, false},
        {"level 3, quest node not completed", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is set before the board opens and the card is selected, since the button is
        // judged when the selected order is drawn.
        profile.inventory.level = c.level;
        SetOrders({c.quest ? QuestOrder() : MakeOrder(1)});
        Open();
        screen->SelectOrder(&Card(0));
        EXPECT_EQ(screen->deleteButton->Owner().ActiveSelf(), c.shown);
        // Called even when the button is hidden: the method has to refuse by itself, so a hidden
        // button still gives zero ResetOrder requests.
        screen->CancelCurrentClick();
        EXPECT_EQ(Count<modules::Orderboard::ResetOrder>(), c.shown ? 1 : 0);
        // Only the allowed case leaves a request waiting. It is answered before closing, and the
        // sent list is emptied so that the next case counts from zero.
        if (!sender->pending.empty()) Succeed();
        sender->sent.clear();
        screen->Close();
        world.Frames(90);
    }
}

// Kinds past the end of a sprite array take its last sprite; a cooling card takes the first.
TEST_F(OrderboardScreenTest, KindsPastTheSpriteArrayTakeTheLastSprite) {
    // Without a ready ad the Ads card would be hidden, and its background could not be checked.
    WorldObjectServices::Current().rewardedAvailable = [] { return true; };
    // Expected sprites by card: Normal takes index 0, Special index 1, Ads has no entry and falls
    // back to the last one, index 1. The fourth is Special too, but its 60-second cooldown makes
    // it take index 0.
    SetOrders({MakeOrder(1), MakeOrder(2, OrderType::Special), MakeOrder(0, OrderType::Ads), MakeOrder(3, OrderType::Special, 60)});
    Open();
    const std::vector<const engine::render::Sprite*> expected = {cardSprites[0].get(), cardSprites[1].get(), cardSprites[1].get(),
                                                                 cardSprites[0].get()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Card(i).backgroundImage->sprite, expected[static_cast<std::size_t>(i)]) << "card " << i;
    screen->SelectOrder(&Card(1));
    EXPECT_EQ(screen->cardBackground->sprite, cardSprites[1].get());
    // The selected id is the card's position in the list, not an id from the configs.
    EXPECT_EQ(screen->selectedOrderId, 1);
    // The selected card's background leans by Rotated; the one selected before stands again.
    EXPECT_TRUE(Card(1).selection->Owner().ActiveSelf());
    EXPECT_TRUE(Same(Card(1).backgroundImage->Owner().localRotation, OrderView::Rotated));
    EXPECT_LT(OrderView::Rotated.z, 0) << "a turn of -3 degrees about the axis facing the viewer";
    screen->SelectOrder(&Card(0));
    EXPECT_FALSE(Card(1).selection->Owner().ActiveSelf());
    EXPECT_TRUE(Same(Card(1).backgroundImage->Owner().localRotation, engine::math::Quaternion::Identity()));
}

TEST_F(OrderboardScreenTest, AnAdsCardWithoutAReadyAdIsHiddenAndLosesTheSelection) {
    bool adReady = true;
    // The lambda reads adReady by reference, so changing the variable later changes the answer
    // without filling the slot again.
    WorldObjectServices::Current().rewardedAvailable = [&] { return adReady; };
    SetOrders({MakeOrder(0, OrderType::Ads), MakeOrder(1)});
    Open();
    screen->SelectOrder(&Card(0));
    EXPECT_EQ(screen->selectedOrderId, 0);
    adReady = false;
    // The ad's readiness is not part of the module, so nothing notifies the screen; the redraw is
    // asked for directly.
    screen->ChangeCardInformation();
    EXPECT_FALSE(Card(0).Owner().ActiveSelf());
    // The selection does not vanish with the hidden card. It passes to the order that is still
    // shown, at index 1.
    EXPECT_TRUE(screen->IsOrderSelected(&Card(1)));
    EXPECT_EQ(screen->selectedOrderId, 1);
    screen->Close();
    world.Frames(90);
    EXPECT_EQ(screen->selectedOrder(), nullptr);
}

TEST_F(OrderboardScreenTest, NothingSelectedShowsTheHint) {
    SetOrders({MakeOrder(1)});
    Open();
    // -1 stands for no selection. Confirming in that state must return before any request is made.
    EXPECT_EQ(screen->selectedOrderId, -1);
    EXPECT_FALSE(screen->content->ActiveSelf());
    EXPECT_TRUE(screen->selectOrderMessage->ActiveSelf());
    screen->ConfirmCurrentClick();
    EXPECT_TRUE(sender->sent.empty());
}

// The speed-up runs once at a time under the screen lock: a double tap sends one request.
TEST_F(OrderboardScreenTest, ADoubleTapOnSpeedUpSendsOneRequest) {
    // The cooldown ends at 1000 + 600 = 1600, so the card is still cooling and the detail card
    // shows its cooldown part.
    SetOrders({MakeOrder(1, OrderType::Normal, 600)});
    Open();
    screen->SelectOrder(&Card(0));
    EXPECT_TRUE(screen->cardStateCooldown->ActiveSelf());
    EXPECT_FALSE(screen->cardBackground->Owner().ActiveSelf());
    screen->SpeedupOrderClick();
    // The first request is still unanswered here and the lock is held, so this tap is dropped and
    // not queued.
    screen->SpeedupOrderClick();
    EXPECT_EQ(Count<modules::Orderboard::SpeedupCooldown>(), 1);
    EXPECT_TRUE(world.controller->locked());
    Succeed();
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(NewOrderPlays(0)) << "the card plays its new-order animation after the speed-up";
    // The answer has released the lock, so a further tap counts as a new one and brings the total
    // to 2.
    screen->SpeedupOrderClick();
    EXPECT_EQ(Count<modules::Orderboard::SpeedupCooldown>(), 2);
    // Answers the last request, so the test does not end with the lock held.
    Refuse("refused");
}

// The collect sends the order that was tapped: when the board put another order in that slot while
// the player covered a shortage, nothing is sent; a selection moved meanwhile does not change the
// slot sent.
TEST_F(OrderboardScreenTest, ACollectSendsOnlyTheOrderThatWasTapped) {
    struct Case {
        const char* name;
        bool replaced;
        int sent;
    };
    const std::vector<Case> cases = {{"the slot got another order", true, 0}, {"the selection moved", false, 1}};
    wood->cashCost = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sender->sent.clear();
        // Leaves the shortage dialog open until the test completes it, which gives a moment in the
        // middle of the collect to change the board or the selection.
        korv::TaskCompletionSource<bool> shortage;
        UserGlobal::Screens().showNotEnoughResources = [&shortage](const ISourceTag*, const std::vector<ItemStack>&) {
            return shortage.GetTask();
        };
        // One wood held against the three the first order asks for sends the collect through the
        // shortage dialog.
        profile.inventory.items.Set(wood, 1);
        SetOrders({MakeOrder(3), MakeOrder(4)});
        Open();
        screen->SelectOrder(&Card(0));
        screen->ConfirmCurrentClick();
        if (c.replaced) {
            // Slot 0 now asks for 5 wood instead of 3. The slot number is the same but the order
            // is not, so the collect must be dropped.
            SetOrders({MakeOrder(5), MakeOrder(4)});
        } else {
            screen->SelectOrder(&Card(1));
        }
        // The waiting collect resumes inside this call, so the count can be read on the next line
        // without running frames.
        shortage.SetResult(true);
        const int sent = Count<modules::Orderboard::CollectOrder>();
        ASSERT_EQ(sent, c.sent);
        if (c.sent == 1) {
            // The id is still 0 although card 1 is selected by now: the slot was fixed at the tap.
            EXPECT_EQ(dynamic_cast<const modules::Orderboard::CollectOrder&>(*sender->sent.back()).id, 0);
            Refuse("refused");
        }
        screen->Close();
        world.Frames(90);
    }
}

// A refused collect releases the lock and plays nothing; the board keeps showing the module.
TEST_F(OrderboardScreenTest, ARefusedCollectReleasesTheLockAndPlaysNothing) {
    // Five held cover the two required, so no shortage dialog comes between the tap and the
    // request.
    profile.inventory.items.Set(wood, 5);
    SetOrders({MakeOrder(2)});
    Open();
    screen->SelectOrder(&Card(0));
    world.Frames(90);
    screen->ConfirmCurrentClick();
    world.Frames(2);
    ASSERT_EQ(Count<modules::Orderboard::CollectOrder>(), 1);
    EXPECT_EQ(dynamic_cast<const modules::Orderboard::CollectOrder&>(*sender->sent.back()).id, 0);
    EXPECT_TRUE(world.controller->locked());
    Refuse("NotEnoughResources");
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(NewOrderPlays(0));
    // The refusal changed nothing in the module, so the card must still show the order for 2 wood.
    EXPECT_TRUE(Card(0).order->RequirementsEquals(*MakeOrder(2)));
}

}  // namespace
}  // namespace tamrows::client::testing
