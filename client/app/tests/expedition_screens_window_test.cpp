// The collection, task-action and timer-gift screens of the sample's lagoon trip, opened in the client's
// window from the packed sample over the home (the lagoon's chests are not on the home scene: the
// collection's rows show what is still missing; the task action's first exercise is marked done on
// the client's record, so its row shows the tick and the prize; the timers show the end time), and
// the merchant screen, opened by a tap on the merchant's HUD icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/expeditions/behaviours/expedition_collection_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_task_action.h"
#include "client/features/expeditions/map/merchant_hud_icon.h"
#include "client/features/expeditions/map/merchant_screen.h"
#include "client/features/expeditions/screens/collection_screen.h"
#include "client/features/expeditions/screens/task_action_screen.h"
#include "client/features/expeditions/screens/timer_gift_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {
namespace {

// The sample lagoon trip's node of kind T named `name`.
template <class T>
std::shared_ptr<T> LagoonNode(const std::string& name) {
    for (const auto& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        if (expedition == nullptr || expedition->assetName != "LagoonTrip") continue;
        for (const auto& node : expedition->elements) {
            if (auto typed = std::dynamic_pointer_cast<T>(node); typed != nullptr && typed->name() == name) return typed;
        }
    }
    return nullptr;
}

// Marks the node done on the client's record of its running expedition (a stand-in for the play
// that would do it).
void MarkDone(const configs::ExpeditionNode& node) {
    const modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    for (const auto& [expedition, record] : module.expeditions) {
        if (expedition.get() == node.owner() && record != nullptr) record->completed.Set(node.fileId, true);
    }
}

// A record whose end time is half an hour away.
std::shared_ptr<configs::ExpeditionNodeProgress> HalfAnHourLeft() {
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    record->t = korv::Timestamp::Now() + korv::Duration::Minutes(30);
    return record;
}

// Taps the merchant's icon among the main screen's special icons; false while it is not there.
bool TapMerchantIcon() {
    auto* main = ScreenController::Current<MainScreen>();
    engine::core::SceneObject* icons = main != nullptr ? main->customWidgetOffersContainer.Get() : nullptr;
    if (icons == nullptr) return false;
    for (MerchantHudIcon* icon : icons->FindAllInChildren<MerchantHudIcon>(false)) {
        if (!icon->Owner().ActiveInHierarchy()) continue;
        engine::ui::PointerData tap;
        icon->OnPointerClick(tap);
        return true;
    }
    return false;
}

using Case = testing::ScreenCase;
using testing::TopScreen;

// The behaviours the screens show live as long as the run.
std::shared_ptr<ExpeditionBehaviour> shownBehaviour;

std::vector<Case> Cases() {
    return {
        {"collection_screen",
         [] {
             auto collection = std::make_shared<ExpeditionCollectionBehaviour>(LagoonNode<configs::ENodeCollection>("LagoonTreasures"));
             collection->setProgress(HalfAnHourLeft());
             shownBehaviour = collection;
             (void)CollectionScreen::Show(collection);
             return true;
         },
         TopScreen<CollectionScreen>, {"Lagoon treasures", "Missing", "Reward", "Close"}},
        {"task_action_screen",
         [] {
             const auto node = LagoonNode<configs::ENodeTaskAction>("LagoonTasks");
             MarkDone(*node->exercises.at(0));
             auto tasks = std::make_shared<ExpeditionTaskAction>(node);
             tasks->setProgress(HalfAnHourLeft());
             shownBehaviour = tasks;
             (void)TaskActionScreen::Show(tasks);
             return true;
         },
         TopScreen<TaskActionScreen>, {"Stock the camp", "Stack three planks", "Stack two bricks", "Tasks done", "Done", "Prize", "Close"}},
        {"timer_gift_screen",
         [] {
             (void)TimerGiftScreen::Show(LagoonNode<configs::ENodeTimerGift>("LagoonGift"));
             return true;
         },
         TopScreen<TimerGiftScreen>, {"Lagoon gift", "The gift opens when the countdown ends", "Rewards"}},
        {"merchant_screen", &TapMerchantIcon, TopScreen<MerchantScreen>,
         {"The travelling merchant", "for", "Sell", "Final prize", "Go to the merchant", "Close"}},
    };
}

class ExpeditionScreensWindowTest : public testing::ScreenWindowTest {
protected:
    ExpeditionScreensWindowTest() : ScreenWindowTest("expedition-screens-window") {}
    void TearDown() override {
        shownBehaviour.reset();
        ScreenWindowTest::TearDown();
    }
};

// The screen opens from the packed sample once the main screen is free, stays a second, and
// every text it draws is resolved: none reads "???" or says a localization is missing.
TEST_P(ExpeditionScreensWindowTest, TheScreenOpensOverTheHomeWithItsTextsResolved) {
    // TAMROWS_EXPEDITION_SCREENS_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
    testing::RunScreenCase(Cases().at(GetParam()), folder, "TAMROWS_EXPEDITION_SCREENS_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, ExpeditionScreensWindowTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Cases().at(info.param).name; });

}  // namespace
}  // namespace tamrows::client
