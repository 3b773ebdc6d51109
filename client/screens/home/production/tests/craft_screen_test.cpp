/*
 * Checks what the craft screen sends and shows for given production queues. The fixture builds the
 * screens by hand in a ProductionWorld; a test sets the queue of building 1, opens the screen,
 * presses a button and then reads the sender's log, the lock and the views. Requests stay pending
 * until AnswerNext, which lets a test look at the state between two steps of a flow. The queue has
 * to be set before Open for the screen to show it, and Close ends each round because the same
 * screen object is opened again.
 */
#include "client/screens/home/production/craft_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/gui/core/message_box_popup.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/production/not_enough_labor_screen.h"
#include "client/screens/home/production/tests/support/production_world.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client::testing {
namespace {

// The craft screen with a recipe list, two slot templates (the queue and the extra slot), the
// speed-up and buy-slot buttons, over a workshop whose recipes A, B and C take 100, 200 and 300
// seconds and cost nothing; the not-enough-power screen is loaded beside it.
class CraftScreenTest : public ::testing::Test {
protected:
    CraftScreenTest() {
        w.SetRecipes({ProductionWorld::Recipe(1, 100), ProductionWorld::Recipe(2, 200), ProductionWorld::Recipe(3, 300)});
        w.craft.maxLabor = 10;
        w.workshop->labor = 3;
        screen = &w.Screen<CraftScreen2>("CraftScreen2", [this](CraftScreen2& s, engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            engine::core::SceneObject& list = w.Part(o, "Recipes");
            engine::core::SceneObject& item = w.Part(list, "Recipe");
            auto& recipe = AddRead<CraftRecipeView>(item);
            recipe.selectGroup = &w.Part(item, "Selected");
            recipe.lockGroup = &w.Part(item, "Lock");
            s.recipeList.view = &recipe;
            s.slotList.view = &Slot(w.Part(o, "Slots"));
            // Hangs directly under the screen and not under the list's parent, so it is no element
            // of slotList and is checked on its own.
            s.additionalSlot = &Slot(o);
            s.speedupButton = &Button(o, "Speedup");
            s.buySlotButton = &Button(o, "Buy slot");
            s.powerPlate = &w.Part(o, "Power plate");
            s.productionStartedPlate = &w.Part(o, "Started plate");
        });
        shortage = &w.Screen<NotEnoughLaborScreen>("NotEnoughLaborScreen", [this](NotEnoughLaborScreen& s, engine::core::SceneObject& o) {
            s.neededPower = &w.Label(o, "Needed");
        });
    }
    // Serves both as the template of the queue list and as the extra slot, so both have the same
    // parts.
    CraftSlotView& Slot(engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = w.Part(parent, "Slot");
        auto& slot = AddRead<CraftSlotView>(object);
        slot.image = &w.Part(object, "Image").Add<engine::ui::SpriteImage>();
        slot.timeLeft = &w.Label(object, "Time left");
        slot.readyToCollect = &w.Part(object, "Ready");
        return slot;
    }
    CashButton& Button(engine::core::SceneObject& parent, const char* name) {
        engine::core::SceneObject& object = w.Part(parent, name);
        auto& button = AddRead<CashButton>(object);
        button.amount = &w.Label(object, "Amount");
        return button;
    }
    // Opens the screen over workshop 1 (made on the first call).
    CraftEntityBehaviour& Open() {
        if (building == nullptr) building = &w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2, {6, 3});
        (void)CraftScreen2::Show(*building);
        // Show's promise is dropped; the pass lets the opening finish before visibility is
        // checked.
        w.Pass();
        EXPECT_TRUE(screen->visible());
        return *building;
    }
    // Waits for the state None as well, so that a following Open starts from a fully closed
    // screen.
    void Close() {
        screen->Close();
        w.Pass();
        EXPECT_EQ(screen->state(), UIScreen<>::State::None);
    }
    // Counts the logged requests of one type. The log grows until a test clears it, so without a
    // clear the count is a running total.
    template <class T>
    std::size_t Sent() const {
        return w.Sent<T>().size();
    }

    ProductionWorld w;
    CraftScreen2* screen = nullptr;
    NotEnoughLaborScreen* shortage = nullptr;
    CraftEntityBehaviour* building = nullptr;
};

// What pressing craft does with a full or idle queue, by the queue's state and the free power.
TEST_F(CraftScreenTest, PressingCraftCollectsSpeedsUpOrStopsByTheQueueAndThePower) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> queue;
        std::int64_t ago;  // seconds since the queue started
        std::int32_t labor;  // power in use
        bool hideSpeedup;
        bool reserved;  // the building already holds its power
        bool confirmShortage;
        std::size_t collects, starts;
        bool shortageShown;
    };
    // Recipe 1 takes 100 seconds: started 150 seconds ago it is done, started 50 seconds ago it is
    // not. Of 10 power the workshop needs 3, so 8 in use leaves 2 and is too much, while 7 leaves
    // exactly 3 and is enough. In the last case just 1 is free, but the building already holds its
    // share and may start.
    const std::vector<Case> cases = {
        {"full, the first finished: collected without a prompt, then started", {1, 2}, 150, 0, false, false, false, 1, 1, false},
        {"full while the speed-up button is hidden: nothing", {1, 2}, 50, 0, true, false, false, 0, 0, false},
        {"idle, too little power, confirmed: no start", {0, 0}, 0, 8, false, false, true, 0, 0, true},
        {"idle, too little power, closed: no start", {0, 0}, 0, 8, false, false, false, 0, 0, true},
        {"idle with power: started", {0, 0}, 0, 7, false, false, false, 0, 1, false},
        {"working and holding its power, too little free: started", {1, 0}, 10, 9, false, true, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts below are per case, so requests of the case before must not remain in the
        // log.
        w.world.sender->sent.clear();
        w.craft.labor = c.labor;
        w.Queue(1, c.queue, c.ago)->laborReserved = c.reserved;
        Open();
        // Has to follow Open, since opening decides the button's visibility itself and shows it
        // for a full, unfinished queue.
        if (c.hideSpeedup) screen->speedupButton->Owner().SetActive(false);
        screen->StartSelectedRecipe();
        w.Frames(3);
        EXPECT_EQ(Sent<modules::CraftRecipes::Collect>(), c.collects);
        if (c.collects > 0) {
            // A finished product is collected for no cash; the cash collect belongs to the
            // speed-up.
            EXPECT_EQ(w.Sent<modules::CraftRecipes::Collect>()[0]->cash, 0);
            EXPECT_EQ(Sent<modules::CraftRecipes::AddToQueue>(), 0u) << "the start waits for the collect";
            // Answers the pending collect; the flow then goes on to send the start.
            w.AnswerNext();
            w.Frames(3);
        }
        EXPECT_EQ(shortage->visible(), c.shortageShown);
        if (c.shortageShown) {
            // Confirm and Close are two ways out of the shortage screen, and in both cases the
            // number of starts has to stay 0.
            if (c.confirmShortage) {
                shortage->Confirm();
            } else {
                shortage->Close();
            }
            w.Pass();
            EXPECT_FALSE(shortage->visible());
        }
        EXPECT_EQ(Sent<modules::CraftRecipes::AddToQueue>(), c.starts);
        if (c.starts > 0) {
            const auto* start = w.Sent<modules::CraftRecipes::AddToQueue>()[0];
            EXPECT_EQ(start->building, SceneId{1});
            // No recipe was picked by hand, so the start carries the first one in the list.
            EXPECT_EQ(start->recipe, w.recipes->elements[0]);
            EXPECT_FALSE(start->paidLabor);
            w.AnswerNext();
            w.Frames(3);
        }
        // The world is shared by all the cases, so a lock left behind here would also block the
        // next case.
        EXPECT_FALSE(w.screens->locked()) << "every step released the lock";
        Close();
    }
}

// A full queue with nothing finished asks first; a declined prompt sends nothing, a confirmed
// one finishes the first product (a cash collect), then starts the recipe.
TEST_F(CraftScreenTest, AFullQueueWithNothingFinishedAsksBeforeFinishingTheFirstProduct) {
    // Loaded in this test alone, as the presses in the other tests do not reach the prompt.
    MessageBoxPopup* box = &w.Screen<MessageBoxPopup>("MessageBox", [this](MessageBoxPopup& b, engine::core::SceneObject& o) {
        b.text = &w.Label(o, "Text");
        b.header = &w.Label(o, "Header");
        b.okText = &w.Label(o, "Ok");
        b.cancelButton = &w.Part(o, "Cancel");
        b.cancelText = &w.Label(*b.cancelButton, "Caption");
    });
    // The first recipe needs 100 seconds and has run for 50, so the queue is full with nothing to
    // collect.
    w.Queue(1, {1, 2}, 50);
    Open();
    ASSERT_TRUE(screen->speedupButton->Owner().ActiveSelf());
    // Declining comes first because it leaves the log empty; after a confirmed round the collect
    // would still be in it and the check for an empty log would fail.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        screen->StartSelectedRecipe();
        w.Pass();
        ASSERT_TRUE(box->visible()) << "the prompt";
        // Compares the key of the text and not its wording, so the check does not depend on a
        // language.
        const auto* header = dynamic_cast<const korv::localization::Lkey<>*>(box->header->text().get());
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->SameKey(CraftScreen2::SpeedupConfirmHeader));
        EXPECT_TRUE(box->cancelButton->ActiveSelf());
        EXPECT_TRUE(w.world.sender->sent.empty()) << "nothing before the answer";
        if (confirm) {
            box->CloseOk();
        } else {
            box->CloseCancel();
        }
        w.Pass();
        EXPECT_EQ(Sent<modules::CraftRecipes::Collect>(), confirm ? 1u : 0u);
        // Holds for both answers: after a confirmation the collect is still unanswered, and the
        // start waits for it.
        EXPECT_EQ(Sent<modules::CraftRecipes::AddToQueue>(), 0u);
    }
    w.AnswerNext();
    w.Frames(3);
    EXPECT_EQ(Sent<modules::CraftRecipes::AddToQueue>(), 1u) << "the start follows the speed-up";
    w.AnswerNext();
    w.Frames(3);
    EXPECT_FALSE(w.screens->locked());
    Close();
}

// The buy-slot button offers the price of the next slot while the price list has one.
TEST_F(CraftScreenTest, TheBuySlotButtonShowsTheNextSlotsPriceUntilTheListEnds) {
    // The price index is the number of slots beyond the first two: 2 slots give index 0 and price
    // 10, 4 give index 2 and price 30, and 5 give index 3, past the end of the list, which hides
    // the button.
    w.workshop->initialSlotCount = 2;
    w.workshop->upgradeCostCash = {10, 20, 30};
    struct Case {
        std::vector<std::int32_t> queue;
        bool shown;
        std::int32_t price;
    };
    for (const Case& c : {Case{{0, 0}, true, 10}, Case{{0, 0, 0, 0}, true, 30}, Case{{0, 0, 0, 0, 0}, false, 0}}) {
        SCOPED_TRACE(c.queue.size());
        w.Queue(1, c.queue, 0);
        Open();
        EXPECT_EQ(screen->buySlotButton->Owner().ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->buySlotButton->cash(), c.price);
        }
        Close();
    }
}

// A queue [A, B, empty] started at T: A ends at T + 100, B at T + 300, the empty slot shows
// nothing, and a recipe in the extra slot ends after B (T + 600).
TEST_F(CraftScreenTest, TheSlotsShowTheQueueAsMadeOneAfterAnother) {
    // In the queue 0 stands for an empty slot, and the last argument puts recipe 3 in the extra
    // slot. The durations add up to 100, 300 and 600 seconds; the empty slot between adds no time.
    const auto record = w.Queue(1, {1, 2, 0}, 10, 3);
    // Expected ends are counted from the record's own start, so they do not depend on how far the
    // clock has moved.
    const korv::Timestamp t = record->start;
    Open();
    const std::vector<CraftSlotView*> slots = screen->slotList.Elements();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->end, t + korv::Duration(100));
    EXPECT_EQ(slots[1]->end, t + korv::Duration(300));
    EXPECT_EQ(slots[2]->recipe, nullptr);
    EXPECT_EQ(slots[2]->end, korv::Timestamp::Null);
    ASSERT_TRUE(screen->additionalSlot->Owner().ActiveSelf()) << "it holds a recipe";
    EXPECT_EQ(screen->additionalSlot->end, t + korv::Duration(600));
    // Just 10 of its 100 seconds have passed.
    EXPECT_FALSE(slots[0]->ready());
    EXPECT_TRUE(screen->speedupButton->Owner().ActiveSelf());
    EXPECT_TRUE(screen->productionStartedPlate->ActiveSelf());
    EXPECT_FALSE(screen->powerPlate->ActiveSelf());
    Close();
}

// The selected index is remembered per building; a list that became shorter than it selects the
// first recipe.
TEST_F(CraftScreenTest, AReopenedScreenSelectsTheRememberedRecipeOrTheFirstWhenTheListShrank) {
    w.Queue(1, {0, 0}, 0);
    Open();
    // Selects the third recipe, index 2, which is neither the default nor inside the shorter list
    // used later.
    screen->SetSelected(screen->recipeList.Elements().at(2));
    Close();
    EXPECT_EQ(HomeServices::Current().lastOpenedRecipes[SceneId{1}], 2);

    Open();
    ASSERT_NE(screen->selectedRecipe.selected(), nullptr);
    EXPECT_EQ(screen->selectedRecipe.selected()->index, 2);
    Close();

    // Leaves indices 0 and 1, so the remembered 2 is now out of range.
    w.SetRecipes({w.recipes->elements[0], w.recipes->elements[1]});
    Open();
    ASSERT_NE(screen->selectedRecipe.selected(), nullptr);
    EXPECT_EQ(screen->selectedRecipe.selected()->index, 0);
    // The highlight has to agree with the selection: on for the first view, off for the other.
    EXPECT_TRUE(screen->recipeList.Elements()[0]->selectGroup->ActiveSelf());
    EXPECT_FALSE(screen->recipeList.Elements()[1]->selectGroup->ActiveSelf());
    Close();
}

// A refused start releases the lock and leaves the screen as it was.
TEST_F(CraftScreenTest, ARefusedStartReleasesTheLock) {
    w.Queue(1, {0, 0}, 0);
    Open();
    screen->StartSelectedRecipe();
    w.Frames(2);
    ASSERT_EQ(Sent<modules::CraftRecipes::AddToQueue>(), 1u);
    // The request is still unanswered here, so this proves that the lock was taken before the
    // release is tested.
    EXPECT_TRUE(w.screens->locked());
    // The argument makes the answer a refusal.
    w.AnswerNext(true);
    w.Frames(3);
    EXPECT_FALSE(w.screens->locked());
    EXPECT_TRUE(screen->visible());
    Close();
}

}  // namespace
}  // namespace tamrows::client::testing
