/*
 * Builds a running expedition with one merchant node, its screen and its HUD icon, and lets tests
 * move it along by hand. The constructor sets up configs, expedition and screen; the merchant
 * itself starts only with StartMerchant, so tests can also see a node without a record. Progress
 * hands out the record for direct edits, which Feed then passes to the merchant and the listeners.
 * Open and Hold run frames so that the screen catches up.
 */
#include "client/features/expeditions/map/tests/support/merchant_world.h"

#include "client/features/expeditions/map/merchant_hud_icon.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/tests/support/read_component.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client::testing {

MerchantWorld::MerchantWorld() {
    configs::MerchantRecipe planks;
    planks.price = configs::ItemStack::Item(wood.get(), 1);
    planks.award = {configs::ItemStack::Money(3)};
    planks.count = 3;
    configs::MerchantRecipe bricks;
    bricks.price = configs::ItemStack::Item(brick.get(), 1);
    bricks.award = {configs::ItemStack::Money(5)};
    // Paid instead of the 5 while the ten minutes run, so a test can tell by the amount which
    // award applies.
    bricks.timepressingAward = {configs::ItemStack::Money(9)};
    bricks.count = 2;
    bricks.duration = korv::Duration::Minutes(10);
    // The order counts: sold counts are indexed the same way, and Row treats index 1 as the timed
    // recipe.
    node->recipes = {planks, bricks};
    node->finalAward = {configs::ItemStack::Money(50)};
    node->sceneRef = configs::SceneIdRef(entities.world.lagoon, 40);
    entities.world.configs->Reload({entities.world.home, entities.world.lagoon, wood, brick});
    Run({node});

    screen = &Screen<MerchantScreen>("MerchantScreen", [this](MerchantScreen& s, engine::core::SceneObject& o) {
        engine::core::SceneObject& list = Part("Recipes", o);
        engine::core::SceneObject& row = Part("Row", list);
        RecipeParts(AddRead<MerchantRecipeView>(row), row);
        s.recipes.view = row.Get<MerchantRecipeView>();
        engine::core::SceneObject& timed = Part("Timed", o);
        auto& timedView = AddRead<MerchantRecipeWithTimerView>(timed);
        RecipeParts(timedView, timed);
        timedView.timerPanel = &Part("TimerPanel", timed);
        timedView.timer = &Part<LText>("Timer", *timedView.timerPanel);
        s.timerRecipe = &timedView;
        engine::core::SceneObject& prize = Part("Prize", o);
        s.finalReward.view = &Part<ItemStackView>("Item", prize);
        s.findButton = &Part("Find", o);
        s.findButton->Add<engine::ui::Button>();
        s.takeFinalPrizeButton = &Part("Take", o);
        s.takeFinalPrizeButton->Add<engine::ui::Button>();
    });

    engine::core::SceneObject& templ = entities.world.table().Create("MerchantIcon");
    templ.SetActive(false);
    templ.Add<MerchantHudIcon>();
    iconTemplate = &templ;
    const korv::Guid guid = korv::Guid::Parse("00000000-0000-0000-0000-000000008601");
    AddTemplate(guid, templ);
    GlobalContent::Instance()->specialMainScreenIcons.emplace_back(guid);
}

MerchantWorld::~MerchantWorld() {
    // A test may never start the merchant, and a completed one is not stopped again.
    if (merchant != nullptr && !merchant->IsCompleted()) merchant->Stop();
    TemporaryEventSystem::Reset();
}

void MerchantWorld::RecipeParts(MerchantRecipeView& view, engine::core::SceneObject& object) {
    // Everything but the done mark hangs under the active state, so a sold-out row hides its
    // price, counts and buttons in one step.
    view.activeState = &Part("Active", object);
    view.doneState = &Part("Done", object);
    view.priceView = &Part<ItemStackView>("Price", *view.activeState);
    engine::core::SceneObject& awards = Part("Awards", *view.activeState);
    view.award.view = &Part<ItemStackView>("Award", awards);
    view.leftCount = &Part<LText>("Left", *view.activeState);
    view.availableCount = &Part<LText>("Held", *view.activeState);
    view.sellButton = &Part<engine::ui::Button>("Sell", *view.activeState);
    view.helpButton = &Part("Help", *view.activeState);
}

void MerchantWorld::StartMerchant() {
    merchant = std::make_shared<ExpeditionMerchant>(node);
    merchant->SceneChanged(*scene);
    // Null tells the merchant that there is no record yet; PlayAll plays what it sends in reply,
    // and Feed then hands over the record.
    merchant->UpdateProgress(nullptr);
    PlayAll();
    Feed();
}

std::shared_ptr<configs::ExpeditionNodeProgress> MerchantWorld::RecordOf() const {
    std::shared_ptr<configs::ExpeditionNodeProgress> record;
    running->progress.TryGetValue(node->fileId, record);
    return record;
}

configs::ENodeMerchant::MerchantProgress& MerchantWorld::Progress() {
    // Creates the merchant's progress on first use, so a test can write sold counts without
    // checking for it.
    return Record(*node).x.GetOrCreateNew<configs::ENodeMerchant::MerchantProgress>();
}

void MerchantWorld::Feed() {
    if (merchant != nullptr) merchant->UpdateProgress(RecordOf());
    expedition.NotifyChanges();
    Frames(2);
}

void MerchantWorld::Open(bool play) {
    (void)MerchantScreen::Show(node);
    // The screen has to be up first, since opening it can send the command that starts the timer;
    // PlayAll then plays that command. With play off it stays queued.
    Frames(10);
    if (play) PlayAll(5);
}

void MerchantWorld::Hold(const std::shared_ptr<configs::ItemData>& item, std::int32_t amount) {
    // Adds to what is held and does not replace it: holding 2 and then 3 leaves 5.
    profile.inventory.RawAdd(item, amount);
    profile.inventory.NotifyChanges();
    Frames(2);
}

std::vector<std::int32_t> MerchantWorld::Award(const MerchantRecipeView& view) {
    std::vector<std::int32_t> amounts;
    for (const ItemStackView* shown : view.award.Elements()) amounts.push_back(shown->stack().amount);
    return amounts;
}

bool MerchantWorld::Shown(const engine::core::ObjectRef<engine::core::SceneObject>& part) {
    return part.Get() != nullptr && part->ActiveSelf();
}

MerchantRecipeView* MerchantWorld::Row(std::size_t index) const {
    if (index == 1) return screen->timerRecipe.Get();
    // Rows are matched by the address of their recipe, so the node's recipe list must not be
    // rebuilt after the screen has drawn it.
    return screen->recipes.Find([this, index](MerchantRecipeView& row) { return row.data.get() == &node->recipes[index]; });
}

bool MerchantWorld::Locked() const {
    const ScreenController* controller = ScreenController::Instance();
    return controller != nullptr && controller->locked();
}

}  // namespace tamrows::client::testing
