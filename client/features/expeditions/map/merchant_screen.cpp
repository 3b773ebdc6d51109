/*
 * Shows a merchant node's recipes and sends the player's sales and final prize claim to the
 * Expedition module. Show hands the node to the screen, FirstRefresh starts the recipe timers if
 * needed, and Refresh then gives the recipes to their views. The views read the node, its progress
 * and the close time back through their owning screen, so the screen needs its node before a view
 * is bound. Server-side state is not cached: after a request, and on module changes, Refresh
 * derives the looks again. The tasks hold weak references to their objects, since a screen can be
 * gone when a request returns.
 */
#include "client/features/expeditions/map/merchant_screen.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "client/features/expeditions/map/detail/location_state.h"
#include "client/features/expeditions/map/merchant_hud_icon.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/one_purchase.h"
#include "client/world/game_scene.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

namespace {

using configs::ENodeMerchant;
using configs::MerchantRecipe;
using world_map::detail::ScreenLockHold;

// Copies the static key into a shared object, the form in which the help page takes its texts.
korv::localization::LStringPtr Key(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

// The first location node of the node's expedition, or none.
std::shared_ptr<configs::ENodeSceneAccess> LocationOf(const configs::ExpeditionNode& node) {
    const configs::ExpeditionData* expedition = node.owner();
    if (expedition == nullptr) return nullptr;
    // Order matters here: with several location nodes in the expedition, the earliest in its
    // element list is the one used.
    for (const std::shared_ptr<configs::ExpeditionNode>& element : expedition->elements) {
        if (auto location = std::dynamic_pointer_cast<configs::ENodeSceneAccess>(element)) return location;
    }
    return nullptr;
}

// The timed recipe's end of its better award: the earlier of the first interaction plus the
// duration and the expedition's close time (null when either is null, as the shared rule reads it).
korv::Timestamp TimedAwardEnd(const MerchantRecipe& recipe, const ENodeMerchant::MerchantProgress* progress, korv::Timestamp closing) {
    // Without a progress record the start is a null timestamp. With a start at 100 s, a duration
    // of 60 s and a close at 130 s, the result is 130 s; with a close at 500 s it is 160 s.
    const korv::Timestamp start = progress != nullptr ? progress->startTime : korv::Timestamp();
    return korv::Timestamp::Min(closing, start + recipe.duration);
}

}  // namespace

// ---- MerchantRecipeView ----

void MerchantRecipeView::OnCreated() {
    // The award list is a plain member rather than a component, so the view has to initialise it
    // before SetData fills it.
    award.InitOnCreate();
    sellClick_.Listen(sellButton.Get() != nullptr ? &sellButton->Owner() : nullptr, [this] { OnSellClick(); });
}

// Compares addresses, not values, so two recipes with equal contents keep separate indexes. This
// works because Refresh passes pointers into the node's own vector; a copied recipe would give -1
// and could not be sold. The index also selects the recipe's entry in the progress record and
// names it in the trade request.
std::int32_t MerchantRecipeView::IndexOf(const MerchantScreen& screen) const {
    if (screen.node == nullptr || data == nullptr) return -1;
    const std::vector<MerchantRecipe>& list = screen.node->recipes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (&list[i] == data.get()) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void MerchantRecipeView::SetData(std::shared_ptr<const MerchantRecipe> recipe) {
    data = std::move(recipe);
    if (data == nullptr) return;
    if (ItemStackView* price = priceView.Get()) price->SetData(data->price);
    MerchantScreen* screen = owner();
    const std::int32_t index = screen != nullptr ? IndexOf(*screen) : -1;
    // The counts, looks and award below depend on the index and the screen, so an unbound view or
    // a foreign recipe ends here with its earlier values.
    if (index < 0) return;
    const ENodeMerchant::MerchantProgress* progress = screen->Progress();
    // The completed list may be shorter than the recipe list, and a recipe beyond its end counts
    // as unsold. With counts of 10 and 5 and a completed list of {4}, recipe 0 has 6 left and
    // recipe 1 has 5.
    const std::int32_t done =
        progress != nullptr && static_cast<std::size_t>(index) < progress->completed.size() ? progress->completed[static_cast<std::size_t>(index)] : 0;
    left = data->count - done;
    const std::int32_t held = UserGlobal::InventoryCount(data->price, false);
    const bool active = left > 0;
    ShowPart(activeState, active);
    ShowPart(doneState, !active);
    if (active) {
        if (LText* label = leftCount.Get()) label->SetText(GlobalKeys::SlashValue[static_cast<float>(left)]);
        if (LText* label = availableCount.Get()) {
            label->SetLocale(korv::localization::LString::FromText(std::to_string(held)));
            label->color = held < 1 ? notEnoughColor : enoughColor;
            // The colour is assigned directly to the field, so the mesh is marked for a rebuild to
            // pick up the new tint.
            label->MarkMeshDirty();
        }
        if (engine::ui::Button* button = sellButton.Get()) button->interactable = held > 0;
    }
    const korv::Timestamp start = progress != nullptr ? progress->startTime : korv::Timestamp();
    // The quantity is at least one, so a player holding nothing still sees the award for a single
    // unit. The start and close times go in because the award depends on them.
    award.SetData(data->GetAward(std::max(1, held), start, screen->ExpeditionCloseTime()));
    ShowPart(helpButton, held == 0);
}

void MerchantRecipeView::OnSellClick() { RunLogged(Sell()); }

// Sells through a CompleteNode request that carries the recipe's index and the count. The index is
// looked up before the wait, while the screen and its node are known to be there.
korv::Task<void> MerchantRecipeView::Sell() {
    MerchantScreen* screen = owner();
    if (screen == nullptr || screen->node == nullptr || data == nullptr) co_return;
    const std::int32_t index = IndexOf(*screen);
    if (index < 0) co_return;
    // The held count is read again at the click, while `left` comes from the last SetData. Holding
    // 5 with 3 left sells 3; holding none, or a sold-out recipe, gives a count below one and sends
    // nothing.
    const std::int32_t count = std::min(UserGlobal::InventoryCount(data->price, false), left);
    if (count < 1) co_return;
    // The view can be destroyed while the request is pending, so after the wait it is reached
    // through this reference and not through `this`.
    const engine::core::ObjectRef<MerchantRecipeView> self(this);
    auto request = std::make_shared<modules::Expedition::CompleteNode>();
    request->node = screen->node;
    request->extra = korv::AnyObjectWrapper(ENodeMerchant::MerchantCompleteParameters{index, count});
    // Held until the coroutine ends, whether by return or by exception, so the refresh and the
    // icon spawning also run under the lock.
    ScreenLockHold lock;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    MerchantRecipeView* view = self.Get();
    if (view == nullptr) co_return;
    if (MerchantScreen* open = view->owner()) open->Refresh();
    if (response != nullptr) RewardIcons::SpawnRewards(*response, view->Owner(), RewardSpawnAnimation::Drop);
}

// ---- MerchantRecipeWithTimerView ----

void MerchantRecipeWithTimerView::SetData(std::shared_ptr<const MerchantRecipe> recipe) {
    // Runs before the null check so that the same call hides the view without a recipe and shows
    // it again when one is given.
    Owner().SetActive(recipe != nullptr);
    if (recipe == nullptr) {
        // Clearing the recipe also makes Sell return early, so a hidden view cannot sell the
        // recipe it showed before.
        data = nullptr;
        return;
    }
    MerchantScreen* screen = owner();
    const korv::Timestamp end =
        TimedAwardEnd(*recipe, screen != nullptr ? screen->Progress() : nullptr, screen != nullptr ? screen->ExpeditionCloseTime() : korv::Timestamp());
    const bool running = !end.Passed();
    ShowPart(timerPanel, running);
    if (running) {
        if (LText* label = timer.Get()) {
            // The label keeps this callback beyond the current call, so it holds a weak reference
            // and checks that the screen still exists and is visible before redrawing.
            const engine::core::ObjectRef<MerchantScreen> open(screen);
            label->SetText(LocalizationUtils::TimeLeftString(end, [open] {
                if (MerchantScreen* shown = open.Get(); shown != nullptr && shown->visible()) shown->Refresh();
            }));
        }
        // Redraws the screen at the end time, which hides the timer panel and recomputes the
        // award.
        if (screen != nullptr) screen->refreshTimer().Schedule(end);
    }
    // Comes last because it moves the recipe away, and the end time above is computed from it.
    MerchantRecipeView::SetData(std::move(recipe));
}

// ---- MerchantScreen ----

korv::localization::StaticKeyClass MerchantScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    // Pairs each help text with its field name under the class name, so a new static key has to be
    // added to this list too.
    korv::localization::StaticKeyClass type;
    type.name = "MerchantScreen";
    type.fields = {StaticKeyField::Key("HelpHeader", HelpHeader), StaticKeyField::Key("HelpHint1", HelpHint1),
                   StaticKeyField::Key("HelpHint2", HelpHint2), StaticKeyField::Key("HelpHint3", HelpHint3)};
    return type;
}

// The closure shares ownership of the node, which keeps it alive until the screen has taken it
// over in SetData.
GUIPromise<MerchantScreen> MerchantScreen::Show(std::shared_ptr<ENodeMerchant> merchant) {
    return ShowRaw<MerchantScreen>([merchant = std::move(merchant)](MerchantScreen& screen) { screen.SetData(merchant); });
}

ENodeMerchant::MerchantProgress* MerchantScreen::Progress() const {
    if (node == nullptr) return nullptr;
    configs::ExpeditionNodeProgress* record = node->GetNodeProgress();
    // The result points into the node's record and is not owned, so it is fetched again for each
    // redraw instead of being stored.
    return record != nullptr ? record->x.TryGetPtr<ENodeMerchant::MerchantProgress>() : nullptr;
}

korv::Timestamp MerchantScreen::ExpeditionCloseTime() const {
    // Read as the shared trade rule reads it, so the award shown is the award paid.
    const configs::IExpeditionFacts* facts = configs::IExpeditionFacts::Current();
    const configs::ExpeditionData* expedition = node != nullptr ? node->owner() : nullptr;
    const configs::ExpeditionProgress* running = facts != nullptr && expedition != nullptr ? facts->GetExpeditionProgress(*expedition) : nullptr;
    return running != nullptr ? running->GetCloseTimer() : korv::Timestamp();
}

// Initialises the lists before a refresh can fill them, subscribes to the two modules whose
// changes affect the prices, counts and progress, and builds the help page from the static keys.
void MerchantScreen::OnCreated() {
    UIScreen<>::OnCreated();
    recipes.InitOnCreate();
    finalReward.InitOnCreate();
    RefreshOnChange<modules::Expedition>();
    RefreshOnChange<Inventory>();
    help.header = Key(HelpHeader);
    help.hint1 = Key(HelpHint1);
    help.hint2 = Key(HelpHint2);
    help.hint3 = Key(HelpHint3);
    findClick_.Listen(findButton, [this] { MoveToExpedition(); });
    prizeClick_.Listen(takeFinalPrizeButton, [this] { OnTakeFinalPrize(); });
    helpClick_.Listen(helpButton, [this] { OnHelpClick(); });
    closeClick_.Listen(closeButton, [this] { Close(); });
}

void MerchantScreen::FirstRefresh() { RunLogged(DoFirstRefresh()); }

// Starts the timers with an InteractWithNode request when a record exists but has no start time. A
// start time that is already set skips the request, so reopening the screen does not send it
// again.
korv::Task<void> MerchantScreen::DoFirstRefresh() {
    const engine::core::ObjectRef<MerchantScreen> self(this);
    const ENodeMerchant::MerchantProgress* progress = Progress();
    if (progress != nullptr && progress->startTime.IsNull()) {
        auto request = std::make_shared<modules::Expedition::InteractWithNode>();
        request->node = node;
        // The exception is stored rather than handled in place, so the inner scope ends and the
        // lock is released before the failure is logged and the screen drawn.
        std::exception_ptr failure;
        {
            ScreenLockHold lock;
            try {
                co_await *request;
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) detail::LogFailure(failure);
    }
    // The screen may have been closed or destroyed during the wait. The qualified call reaches the
    // base version; an unqualified one would enter this override again and start over.
    if (MerchantScreen* screen = self.Get(); screen != nullptr && screen->visible()) screen->UIScreen<>::FirstRefresh();
}

// Splits the recipes by duration. Durations of 0, 60, 0 and 90 seconds put the first and third
// into the list and the second into the timed view. The recipe pointers share ownership of the
// node, so it outlives the views that show it.
void MerchantScreen::Refresh() {
    UIScreen<>::Refresh();
    if (node == nullptr) return;
    std::vector<std::shared_ptr<const MerchantRecipe>> plain;
    std::shared_ptr<const MerchantRecipe> timed;
    for (const MerchantRecipe& recipe : node->recipes) {
        // Aliases of the node: a view finds its recipe among the node's by address.
        std::shared_ptr<const MerchantRecipe> shared(node, &recipe);
        if (recipe.duration.Seconds() == 0) {
            plain.push_back(std::move(shared));
        } else if (timed == nullptr) {
            timed = std::move(shared);
        }
    }
    // The list is filled only when it has a blueprint to build its rows from.
    if (recipes.GetBlueprint() != nullptr) recipes.SetData(plain);
    // Called with null too when no recipe is timed, since that is what hides the view.
    if (MerchantRecipeWithTimerView* view = timerRecipe.Get()) view->SetData(timed);
    finalReward.SetData(node->finalAward);
    const ENodeMerchant::MerchantProgress* progress = Progress();
    progressBar.SetProgress(static_cast<float>(node->GetProgress(node->GetNodeProgress())), static_cast<float>(node->recipes.size()));
    const bool completed = node->completed();
    // Offered between selling out and completion: a missing record or an unfinished recipe hides
    // the button, and so does a node whose prize was already taken.
    ShowPart(takeFinalPrizeButton, !completed && progress != nullptr && node->AllCompleted(*progress));
    bool find = false;
    if (!completed) {
        const WorldController* world = WorldController::Instance();
        const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        const std::shared_ptr<configs::ENodeSceneAccess> location = LocationOf(*node);
        // The button appears only if the current scene differs from the merchant's location.
        // Without a scene, a location or an unfinished node it stays hidden.
        find = scene != nullptr && location != nullptr && scene->attachedSceneData.Get() != location->scene;
    }
    ShowPart(findButton, find);
}

void MerchantScreen::OnTakeFinalPrize() { RunLogged(TakeFinalPrize()); }

// Sends the same request type as a sale but leaves `extra` unset, which is what distinguishes
// taking the prize from a trade. An exception from the wait skips everything after it, so the
// screen is closed only on success.
korv::Task<void> MerchantScreen::TakeFinalPrize() {
    if (node == nullptr) co_return;
    const engine::core::ObjectRef<MerchantScreen> self(this);
    auto request = std::make_shared<modules::Expedition::CompleteNode>();
    request->node = node;
    ScreenLockHold lock;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    MerchantScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // The icons start at the prize list's container, or at the screen itself when the list has
    // none.
    engine::core::SceneObject* from = screen->finalReward.container();
    if (response != nullptr) RewardIcons::SpawnRewards(*response, from != nullptr ? *from : screen->Owner(), RewardSpawnAnimation::Drop);
    screen->Refresh();
    screen->Close();
}

void MerchantScreen::MoveToExpedition() { RunLogged(DoMoveToExpedition()); }

// Closes the screen after the move. With no location node the move is skipped and the screen just
// closes; without a merchant node nothing happens at all.
korv::Task<void> MerchantScreen::DoMoveToExpedition() {
    if (node == nullptr) co_return;
    const engine::core::ObjectRef<MerchantScreen> self(this);
    if (std::shared_ptr<configs::ENodeSceneAccess> location = LocationOf(*node)) {
        (void)co_await PlayerControl::MoveToScene(std::move(location), true, false);
    }
    if (MerchantScreen* screen = self.Get()) screen->Close();
}

void MerchantScreen::OnHelpClick() { help.Show(); }

// Types and methods are registered under string names, so renaming a C++ class or method does not
// change the name registered here.
void RegisterMerchantTypes(engine::content::ContentTypes& types) {
    types.Component<MerchantScreen>("MerchantScreen");
    types.Invokable<MerchantScreen>("OnTakeFinalPrize", &MerchantScreen::OnTakeFinalPrize);
    types.Invokable<MerchantScreen>("MoveToExpedition", &MerchantScreen::MoveToExpedition);
    types.Invokable<MerchantScreen>("OnHelpClick", &MerchantScreen::OnHelpClick);
    types.Component<MerchantRecipeView>("MerchantRecipeView");
    types.Component<MerchantRecipeWithTimerView>("MerchantRecipeWithTimerView");
    types.Component<MerchantHudIcon>("MerchantHudIcon");
}

}  // namespace tamrows::client
