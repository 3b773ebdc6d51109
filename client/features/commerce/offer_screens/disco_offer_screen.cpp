/*
 * Runs a prize board: it shows the button that fits the current roll, carries the roll out and
 * animates a light around the cells before the reward screen opens. SetData stores the offer and
 * UpdateState draws it. The two roll buttons go through SpinNoPurchase, a store purchase goes
 * through ShouldSuppressPaymentComplete and SpinPurchased, and both paths meet in Spin. Spin takes
 * the winner from the offer's record, so the record must already hold the new prize when it
 * starts. The coroutines can outlast the screen, so they keep an object reference and test it
 * after waiting.
 */
#include "client/features/commerce/offer_screens/disco_offer_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_interaction.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/user_global.h"
#include "client/presentation/audio_utils.h"
#include "client/scene/scene_utils.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using Disco = configs::DiscoOffer;

// A sound left unset in the scene is simply not played.
void DiscoPlay(const AssetReference<AudioClip>& sound) {
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

// x modulo n in 0..n-1 (n above 0).
std::int32_t DiscoWrap(std::int32_t x, std::int32_t n) { return ((x % n) + n) % n; }

// For log lines only: it tells a missing purchase ("null") from a purchase without an id ("(no
// id)").
std::string DiscoPurchaseName(const IPurchaseData* purchase) {
    return purchase != nullptr ? purchase->purchaseId().value_or("(no id)") : std::string("null");
}

}  // namespace

// ---- A cell ----

void DiscoItemView::OnCreated() {
    BoundView<DiscoOfferScreen>::OnCreated();
    // The button is optional; without one the listener is handed a null owner.
    helpClick_.Listen(helpButton.Get() != nullptr ? &helpButton->Owner() : nullptr, [this] { OnHelpClick(); });
}

// RewardId and IsClaimed are a snapshot of this drawing. Spin finds its cells by RewardId and
// passes over claimed ones, and it redraws only at its end, so a prize just won still counts as
// unclaimed while the light runs.
void DiscoItemView::SetData(configs::DiscoOffer::RewardState data) {
    ShowPart(doneParent, data.claimed);
    ShowPart(activeParent, !data.claimed);
    IsClaimed = data.claimed;
    ShowPart(helpButton, data.reward.type == configs::StackType::DropTable);
    if (ItemStackView* view = itemStackView.Get()) view->SetData(data.reward);
    RewardId = data.id;
}

void DiscoItemView::OnHelpClick() {
    ItemStackView* view = itemStackView.Get();
    engine::ui::Button* button = helpButton.Get();
    // Both references are looked up at the moment of the click, and the tooltip needs the two of
    // them: the view for its stack and the button for its position.
    if (view == nullptr || button == nullptr) return;
    ItemStackTooltip::Show(view->stack(), button->Owner().Get<engine::ui::UiRect>(), ItemStackSemantics::Award, &Owner(),
                           TooltipPosition::Top);
}

void DiscoItemView::ResetAnimations() {
    rollAnimation.StopAndReset();
    awardAnimation.StopAndReset();
}

// ---- The screen ----

korv::localization::StaticKeyClass DiscoOfferScreen::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "DiscoOfferScreen";
    type.fields = {korv::localization::StaticKeyField::Key("ShowRewardText", ShowRewardText)};
    return type;
}

// Example with 8 cells, start 2, winner 5, 1.3 circles and 6 slow steps: h = 10, a = 7, b = 4, c =
// 3, so baseSwitches = 13 and totalSwitches = 19. Start plus total is 21, which wraps to 5, the
// winner's index.
DiscoOfferScreen::SpinPath DiscoOfferScreen::CalculateSpinPath(std::int32_t total, std::int32_t startIndex, std::int32_t wonIndex,
                                                               float circles, std::int32_t slowdownSwitches) {
    SpinPath path;
    // An empty board gives a path of zeros and keeps the modulo below from dividing by zero.
    if (total <= 0) return path;
    // The cast cuts the fraction off: 1.3 circles of 8 cells are 10.4, so 10 steps.
    path.h = static_cast<std::int32_t>(circles * static_cast<float>(total));
    // Wrapped into the board even when the slow run is longer than the board.
    path.a = DiscoWrap(wonIndex - slowdownSwitches, total);
    path.b = DiscoWrap(startIndex + path.h, total);
    // The forward distance from b to a, from 0 to total - 1. Adding it to h lengthens the fast
    // part by less than one lap.
    path.c = DiscoWrap(path.a - path.b, total);
    path.baseSwitches = path.h + path.c;
    path.totalSwitches = path.baseSwitches + slowdownSwitches;
    return path;
}

GUIPromise<DiscoOfferScreen> DiscoOfferScreen::Show(std::shared_ptr<configs::DiscoOffer> offer) {
    return ShowOfferScreen<DiscoOfferScreen, configs::DiscoOffer>(std::move(offer));
}

void DiscoOfferScreen::OnCreated() {
    OfferScreen::OnCreated();
    // The returned task is dropped, so nothing waits for the roll; FreeRoll itself keeps its
    // button disabled while it runs.
    freeClick_.Listen(freeRollButton.Get() != nullptr ? &freeRollButton->Owner() : nullptr, [this] { (void)FreeRoll(); });
    paidClick_.Listen(paidRollButton.Get() != nullptr ? &paidRollButton->Owner() : nullptr, [this] { (void)InGamePurchaseRoll(); });
}

void DiscoOfferScreen::SetData(std::shared_ptr<configs::DiscoOffer> data) {
    // The base gets its own copy of the pointer first, because the next line moves data away.
    // UpdateState comes last since it reads discoOffer.
    OfferScreen::SetData(data);
    discoOffer = std::move(data);
    UpdateState();
}

std::shared_ptr<configs::OfferInfo> DiscoOfferScreen::CurrentRecord() const { return RecordOf(discoOffer.get()); }

// Sorts the roll into three cases: a store purchase, an in-game cost, or neither, which is the
// free roll. A missing roll config also counts as free here.
void DiscoOfferScreen::UpdateState() {
    const std::shared_ptr<configs::OfferInfo> record = CurrentRecord();
    // A missing offer or record is treated like an ended one: the screen closes and the board is
    // left undrawn.
    if (discoOffer == nullptr || record == nullptr || record->state != configs::OfferState::Active) {
        Close();
        return;
    }
    const Disco::RollConfig* roll = discoOffer->GetActiveRollConfig(*record);
    const IPurchaseData* purchase = roll != nullptr ? roll->purchase.get() : nullptr;
    const bool paid = purchase != nullptr;
    const bool inGame = roll != nullptr && roll->cost.exists();

    ShowPart(explainParent, paid || inGame);
    ShowPart(discoBallParent, !(paid || inGame));
    ShowPart(paidRollCost, inGame);
    // The product is set only for a store roll. ShouldSuppressPaymentComplete later compares
    // against this very pointer to recognize the roll's purchase.
    if (PurchaseButtonPair* pair = purchaseButton.Get(); pair != nullptr && paid) pair->SetProduct(purchase);
    if (TamrowerBonusWidget* widget = bonusWidget.Get(); widget != nullptr && paid) widget->SetProduct(purchase);
    ShowPart(purchaseButton, paid);
    ShowPart(bonusWidget, paid);
    if (ItemStackView* cost = paidRollCost.Get(); cost != nullptr && inGame) cost->SetData(roll->cost);
    ShowPart(paidRollButton, inGame);
    ShowPart(freeRollButton, !paid && !inGame);

    const std::vector<Disco::RewardState> rewards = discoOffer->GetRewards(*record);
    // With 10 cells and 8 rewards, 8 cells are filled and 2 switched off. With more rewards than
    // cells, the surplus is not drawn, and Spin must cope with a prize that has no cell.
    shownCells_ = std::min(rewards.size(), discoItems.size());
    for (std::size_t i = 0; i < discoItems.size(); ++i) {
        DiscoItemView* cell = discoItems[i].Get();
        // An empty slot still uses up its position, so the reward at that index is not moved to
        // the next cell.
        if (cell == nullptr) continue;
        if (i < shownCells_) cell->SetData(rewards[i]);
        cell->Owner().SetActive(i < shownCells_);
    }
}

// Empty slots are dropped, so an index into this result can differ from the index in discoItems.
// Spin therefore matches cells by RewardId.
std::vector<DiscoItemView*> DiscoOfferScreen::ShownCells() const {
    std::vector<DiscoItemView*> cells;
    for (std::size_t i = 0; i < shownCells_ && i < discoItems.size(); ++i) {
        if (DiscoItemView* cell = discoItems[i].Get()) cells.push_back(cell);
    }
    return cells;
}

korv::Task<void> DiscoOfferScreen::FreeRoll() {
    std::optional<ButtonInteractableScope> busy;
    // The scope lives in the coroutine's frame, so the button stays disabled through the request,
    // the run and the reward screen, not just during the click.
    if (engine::ui::Button* button = freeRollButton.Get()) busy.emplace(*button);
    const std::shared_ptr<configs::OfferInfo> record = CurrentRecord();
    const Disco::RollConfig* roll = record != nullptr && discoOffer != nullptr ? discoOffer->GetActiveRollConfig(*record) : nullptr;
    const IPurchaseData* purchase = roll != nullptr ? roll->purchase.get() : nullptr;
    const bool hasCost = roll != nullptr && roll->cost.exists();
    // The button reflects the last redraw, while the record is read now. If the current roll has a
    // price by this time, nothing is sent.
    if (purchase != nullptr || hasCost) {
        korv::Logger::Current().LogError("[DiscoOfferScreen] Trying to make free roll while current roll has cost: " +
                                         DiscoPurchaseName(purchase) + " purchase, " + (roll != nullptr ? roll->cost.ToString() : "") +
                                         " cost");
        co_return;
    }
    co_await SpinNoPurchase();
}

korv::Task<void> DiscoOfferScreen::InGamePurchaseRoll() {
    std::optional<ButtonInteractableScope> busy;
    if (engine::ui::Button* button = paidRollButton.Get()) busy.emplace(*button);
    const std::shared_ptr<configs::OfferInfo> record = CurrentRecord();
    const Disco::RollConfig* roll = record != nullptr && discoOffer != nullptr ? discoOffer->GetActiveRollConfig(*record) : nullptr;
    const IPurchaseData* purchase = roll != nullptr ? roll->purchase.get() : nullptr;
    // A copy with a fallback of None, so that the error line can print a cost even when there is
    // no roll.
    const configs::ItemStack cost = roll != nullptr ? roll->cost : configs::ItemStack::None;
    // The null test comes first. A roll with a store purchase is refused too, since that one has
    // to go through the purchase button.
    if (roll == nullptr || purchase != nullptr || !UserGlobal::Enough(cost, false)) {
        korv::Logger::Current().LogError("[DiscoOfferScreen] Trying to make free roll while current roll has purchase: " +
                                         DiscoPurchaseName(purchase) + " or not enough resources " + cost.ToString());
        co_return;
    }
    co_await SpinNoPurchase();
}

korv::Task<void> DiscoOfferScreen::SpinNoPurchase() {
    const engine::core::ObjectRef<DiscoOfferScreen> self(this);
    OfferInteraction interaction;
    {
        // The inner block ends the lock as soon as the answer is in; the animation then runs
        // without it. The result is declared outside the block to survive it.
        ScreenLockScope lock;
        interaction = co_await InteractWithOfferLogged(discoOffer);
    }
    // The screen may have been destroyed during the request, so no member is touched before this
    // test.
    if (!interaction.ok || self.Get() == nullptr) co_return;
    // Named first: a temporary made inside the awaited call's arguments would be freed twice by
    // the compiler's coroutine frame.
    std::vector<configs::ItemStack> rewards;
    // An accepted interaction without a response leaves the list empty: the light still runs, but
    // no reward screen opens.
    if (interaction.response != nullptr) rewards = interaction.response->rewards;
    co_await Spin(std::move(rewards));
}

// Products are compared by address, so only the object given to the button pair in UpdateState
// matches. For a match the spin starts in the background and this returns at once; the rewards are
// copied into that coroutine, so the caller's list need not outlive the call.
bool DiscoOfferScreen::ShouldSuppressPaymentComplete(const IPurchaseData* purchase, const std::vector<configs::ItemStack>& rewards,
                                                     bool& showDefault) {
    showDefault = true;
    const PurchaseButtonPair* pair = purchaseButton.Get();
    if (pair == nullptr || purchase == nullptr || pair->product() != purchase) return false;
    (void)SpinPurchased(rewards);
    return true;
}

korv::Task<void> DiscoOfferScreen::SpinPurchased(std::vector<configs::ItemStack> purchased) {
    const engine::core::ObjectRef<DiscoOfferScreen> self(this);
    // Cuts the delay to whole milliseconds: 1.5 stays 1.5, while 1.2345 becomes 1.234.
    const float delay = static_cast<float>(static_cast<std::int32_t>(purchaseToAnimationDelayS * 1000)) / 1000;
    co_await Await::GetAwaiter(delay);
    // Spin is called on the pointer just looked up; if the screen is gone after the delay, the
    // presentation is dropped.
    if (DiscoOfferScreen* screen = self.Get()) co_await screen->Spin(std::move(purchased));
}

// Static and given a reference, so it does not rely on the screen staying alive.
korv::Task<bool> DiscoOfferScreen::WaitWhileOpened(engine::core::ObjectRef<DiscoOfferScreen> self, float seconds) {
    const float due = Engine::Clock().time() + seconds;
    // Waits at least once, even for zero seconds. With 0.1 seconds asked and frames of 0.04, it
    // returns true after the third, at 0.12. The screen is tested before the clock, so one that
    // closes on the last frame still gives false.
    do {
        co_await Await::GetAwaiter(0.0f);
        const DiscoOfferScreen* screen = self.Get();
        if (screen == nullptr || !screen->IsFullyOpened()) co_return false;
    } while (Engine::Clock().time() < due);
    co_return true;
}

// Goes through four stages: find the winner, run the light, play the award, then show the reward
// and redraw. A stopped run skips to the clean-up, whereas a destroyed screen leaves the coroutine
// at once.
korv::Task<void> DiscoOfferScreen::Spin(std::vector<configs::ItemStack> reward) {
    // Every wait may outlive the screen: it is looked up again after each.
    const engine::core::ObjectRef<DiscoOfferScreen> self(this);
    const std::shared_ptr<configs::OfferInfo> record = CurrentRecord();
    // Argument 1 asks for the latest prize and 2 for the one before it, which is where the light
    // starts. Negative values are treated as no prize.
    const std::int32_t wonId = record != nullptr ? Disco::GetLastRewardId(*record, 1) : -1;
    const std::int32_t prevWonId = record != nullptr ? Disco::GetLastRewardId(*record, 2) : -1;
    if (wonId < 0) {
        korv::Logger::Current().LogError("[DiscoOfferScreen] Spinning with no winnings. Abort.");
        co_return;
    }
    DiscoPlay(rollStartSound);
    // Switches to the spinning look even for a priced roll, for which UpdateState had hidden the
    // ball and shown the explanation. The UpdateState at the end sets both again.
    ShowPart(discoBallParent, true);
    ShowPart(explainParent, false);
    (void)bgAnimation.Play();
    (void)discoBallAnimation.Play();

    const std::vector<DiscoItemView*> board = ShownCells();
    const auto total = static_cast<std::int32_t>(board.size());
    std::int32_t wonIndex = -1, startIndex = -1;
    for (std::int32_t i = 0; i < total; ++i) {
        // The first cell with the id wins; later cells with the same id are ignored.
        if (wonIndex < 0 && board[static_cast<std::size_t>(i)]->RewardId == wonId) wonIndex = i;
        if (startIndex < 0 && prevWonId >= 0 && board[static_cast<std::size_t>(i)]->RewardId == prevWonId) startIndex = i;
    }
    // On a first roll, or when the previous prize is not on the board, the light starts from cell
    // 0.
    if (startIndex < 0) startIndex = 0;
    // The run goes on while the screen stays fully opened; a covered or closed screen ends it.
    bool running = true;
    if (wonIndex < 0) {
        // A prize the board does not show: nothing to run to.
        korv::Logger::Current().LogError("[DiscoOfferScreen] The prize won (" + std::to_string(wonId) + ") is not on the board");
        running = false;
    }
    if (running) {
        // The board has at least one cell here, because a winner was found on it. The first cell's
        // roll animation sets the slow pace for the whole run; at 0.3 seconds and a factor of
        // 0.333, the fast pace is about 0.1 seconds.
        const float slow = board.front()->rollAnimation.length();
        const float fast = slow * baseSwitchDelay;
        const SpinPath path = CalculateSpinPath(total, startIndex, wonIndex, baseAnimCircles, slowdownSwitchesCount);
        // The cells are held by reference and looked up again after each wait.
        const std::vector<engine::core::ObjectRef<DiscoItemView>> cells(board.begin(), board.end());
        for (std::int32_t i = 0; i < path.totalSwitches && running; ++i) {
            DiscoItemView* cell = cells[static_cast<std::size_t>(DiscoWrap(i + startIndex, total))].Get();
            // Claimed or vanished cells use up a step without a wait, so the light jumps over them
            // in the same frame and the run gets shorter.
            if (cell == nullptr || cell->IsClaimed) continue;
            DiscoPlay(cellSwitchSound);
            (void)cell->rollAnimation.Play();
            if (!IsFullyOpened()) {
                running = false;
                break;
            }
            // With interpolation the progress is i / baseSwitches: it is 1 at the end of the fast
            // part and grows past it in the slow steps, for example 18 / 13 = 1.38, so the ease
            // type has to handle values above 1. Without interpolation there are just two paces.
            const float delay = switchDelayInterpolation
                                    ? Ease::Apply(fast, slow, static_cast<float>(i) / static_cast<float>(path.baseSwitches),
                                                  switchInterpolationType, switchInterpolationDir)
                                    : (i < path.baseSwitches ? fast : slow);
            running = co_await WaitWhileOpened(self, delay);
            // A false result has two meanings. If the screen is gone, leave without touching
            // members; if it is merely covered or closed, the loop ends and the clean-up below
            // still runs.
            if (self.Get() == nullptr) co_return;
        }
        if (running && IsFullyOpened()) {
            DiscoPlay(rollFinishedSound);
            // The award plays on the winner's own index, looked up afresh since the cell may have
            // gone during the run.
            if (DiscoItemView* won = cells[static_cast<std::size_t>(wonIndex)].Get()) {
                (void)won->awardAnimation.Play();
                (void)co_await WaitWhileOpened(self, won->awardAnimation.length());
                if (self.Get() == nullptr) co_return;
            }
        }
    }
    // Also reached when the run was stopped or had no cell to run to, because the background and
    // ball animations were started before that was known.
    ResetAnimations();
    if (!reward.empty()) {
        // Passes the list on by move; it is not used again. The redraw waits until this screen's
        // task has finished.
        const GUIPromise<RewardScreen> shown = RewardScreen::Show(std::move(reward), std::make_shared<korv::localization::Lkey<>>(ShowRewardText),
                                                                  nullptr, RewardAnimation::Simple);
        (void)co_await shown.ShowTask();
        if (self.Get() == nullptr) co_return;
    }
    // A screen closed meanwhile redraws at its next opening.
    if (!opened()) co_return;
    // Sent before UpdateState, which may close the screen when the record is no longer Active.
    SendImpressionEvent();
    UpdateState();
}

void DiscoOfferScreen::ResetAnimations() {
    // Covers every configured cell, including those hidden at the last redraw.
    for (const engine::core::ObjectRef<DiscoItemView>& cell : discoItems) {
        if (DiscoItemView* view = cell.Get()) view->ResetAnimations();
    }
    bgAnimation.StopAndReset();
    discoBallAnimation.StopAndReset();
}

// A Spin under way is not cancelled here. It notices the closed screen at its next check and
// finishes by itself.
void DiscoOfferScreen::Close() {
    ResetAnimations();
    OfferScreen::Close();
}

OfferScreen::Purchases DiscoOfferScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    // Uses the record passed in, not CurrentRecord, so the answer matches the state the caller is
    // reporting.
    const Disco::RollConfig* roll = discoOffer != nullptr ? discoOffer->GetActiveRollConfig(record) : nullptr;
    return {roll != nullptr ? roll->purchase.get() : nullptr};
}

void RegisterDiscoOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<DiscoOfferScreen>("DiscoOfferScreen", "tamrows::client::DiscoOfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&DiscoOfferScreen::KeyClass));
}

void RegisterDiscoOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<DiscoOfferScreen>("DiscoOfferScreen");
    types.Component<DiscoItemView>("DiscoItemView");
    // Makes the handler callable by name from content, in addition to the listener set in
    // OnCreated.
    types.Invokable<DiscoItemView>("OnHelpClick", &DiscoItemView::OnHelpClick);
    // Ties the factory's Disco row to this screen and offer type, so code that goes through the
    // factory needs no knowledge of this class.
    OfferScreenFactory::Register(OfferScreenFactory::Row::Disco, OfferScreenFactory::Generic<DiscoOfferScreen, configs::DiscoOffer>());
}

}  // namespace tamrows::client
