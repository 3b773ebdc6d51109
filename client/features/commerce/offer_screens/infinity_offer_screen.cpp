/*
 * Shows a sliding stretch of a long offer chain, where the record's variant is the position of the
 * entry to take next. A tap sends InteractWithOffer; when the offers module reports a change,
 * Refresh compares the variant with prevVar and either rebuilds the row or animates the step. The
 * step runs through two flows: RefreshFlow plays the taken entry's leaving, then ShiftFlow moves
 * the row, unlocks the next entry and rebuilds the list. isAnimate holds off rebuilding in
 * between. Flows are kept in flows_ so that they can be ended with the screen. The Regular and
 * Animated variants differ in how they store the views.
 */
#include "client/features/commerce/offer_screens/infinity_offer_screen.h"

#include <exception>
#include <span>
#include <string>
#include <utility>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/presentation/reward_icons.h"
#include "engine/content/content_types.h"
#include "shared/economy/binary_search.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

// The authored parts are carried over. Running flows and the subscription to offer changes are
// not, so a copy begins without either.
InfinityOfferScreen::InfinityOfferScreen(const InfinityOfferScreen& other)
    : OfferScreen(other),
      IDataView<std::shared_ptr<configs::OfferBase>>(other),
      bg(other.bg),
      background(other.background),
      shiftAnim(other.shiftAnim),
      offersPanel(other.offersPanel),
      progressView(other.progressView) {}

// A null offer fails the cast as well and gives nullopt, so no screen is opened for it.
std::optional<GUIPromise<InfinityOfferScreen>> InfinityOfferScreen::Show(const std::shared_ptr<configs::OfferBase>& offer) {
    if (dynamic_cast<const configs::IInfinityOffer*>(offer.get()) == nullptr) return std::nullopt;
    return OfferScreen::ShowOfferScreen<InfinityOfferScreen, configs::OfferBase>(offer);
}

void InfinityOfferScreen::SetData(std::shared_ptr<configs::OfferBase> data) {
    OfferScreen::SetData(data);
    // infOffer is a second pointer to the same object and owns nothing. It is null for an offer of
    // another kind, which RefreshList and RefreshTrack both allow for.
    infOffer = dynamic_cast<const configs::IInfinityOffer*>(data.get());
    if (engine::ui::SpriteImage* image = bg.Get()) BundlerImageUtils::SetSpriteAsync(*image, background);
}

void InfinityOfferScreen::FirstRefresh() {
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get());
    // The variant is noted before the base refresh, so that opening the screen does not look like
    // an entry just taken and play the leaving animation.
    prevVar = record != nullptr ? record->variant : -1;
    shiftAnim.Reset();
    OfferScreen::FirstRefresh();
}

korv::Task<void> InfinityOfferScreen::OnOpen() {
    // The callback holds a bare this, so the subscription must end before the screen does. OnClose
    // drops it, and OnDestroying does so again for a screen destroyed without closing.
    offersChanged_.subscription = korv::Module<modules::Offers>::Changed([this] { Refresh(); }, "InfinityOfferScreen");
    return OfferScreen::OnOpen();
}

korv::Task<void> InfinityOfferScreen::OnClose() {
    offersChanged_.subscription.reset();
    return OfferScreen::OnClose();
}

// The subscription goes first, so no change can start another flow while the list is being
// emptied. A flow suspended in an animation or a request is destroyed where it waits and does not
// resume on a dead screen.
void InfinityOfferScreen::OnDestroying() {
    offersChanged_.subscription.reset();
    for (korv::Task<void>& flow : flows_) {
        if (flow.IsValid()) flow.DestroyIfSuspended();
    }
    flows_.clear();
    OfferScreen::OnDestroying();
}

// Finished flows are cleared out on each call, which keeps the list from growing while the screen
// stays open. A task that is already complete is not stored at all.
void InfinityOfferScreen::Keep(korv::Task<void> task) {
    std::erase_if(flows_, [](const korv::Task<void>& flow) { return !flow.IsValid() || flow.IsCompleted(); });
    AwaitableExtensions::Eat(task);
    if (task.IsValid() && !task.IsCompleted()) flows_.push_back(std::move(task));
}

void InfinityOfferScreen::Refresh() { Keep(RefreshFlow(engine::core::ObjectRef<InfinityOfferScreen>(this))); }

// The flows take an ObjectRef and not this, because the screen may be gone when a wait ends. Each
// wait after which the screen is used must be followed by a new self.Get() and a null check.
korv::Task<void> InfinityOfferScreen::RefreshFlow(engine::core::ObjectRef<InfinityOfferScreen> self) {
    InfinityOfferScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    std::shared_ptr<configs::OfferInfo> record = RecordOf(screen->offer().get());
    // Without a record the variant counts as unchanged, so the list is rebuilt and nothing is
    // animated.
    const std::int32_t v = record != nullptr ? record->variant : screen->prevVar;
    if (v == screen->prevVar || screen->visibleEntries.empty()) {
        screen->RefreshList();
    } else {
        // The active entry was taken: it leaves, then the row moves on.
        screen->isAnimate = true;
        // prevVar moves on before the first wait. Going from 4 to 5, a second change report during
        // the animation compares 5 with 5 and reaches RefreshList, which returns at once because
        // isAnimate is set.
        screen->prevVar = v;
        // The view still holds the entry that was taken, since the row has not been refilled; its
        // Rewards are therefore the right ones to fly out.
        if (InfinityOfferItemView* view = screen->GetActiveView(screen->activeOfferNo_)) {
            (void)RewardIcons::SpawnRewards(view->Rewards, view, RewardSpawnAnimation::Drop);
            // With presentedOffers() at 3, a row of 5 entries will slide, while a row of 3 stays
            // in place and the active position moves along it. The two cases have different
            // leaving animations.
            const bool more = static_cast<std::int32_t>(screen->visibleEntries.size()) > screen->presentedOffers();
            AnimationPlayback leave = more ? view->dissappearAnim.Play() : view->dissappearAnimDone.Play();
            (void)co_await leave;
            screen = self.Get();
            if (screen == nullptr) co_return;
        }
        // This also runs when there was no active view, because ShiftFlow is what clears
        // isAnimate; without it the row would stop refreshing. The shift is not awaited, so the
        // track and the base refresh below do not wait for its end.
        screen->ShiftItems();
    }
    // The record is fetched again, as it may have changed during the wait above.
    record = RecordOf(screen->offer().get());
    if (record != nullptr) screen->RefreshTrack(*record);
    screen->OfferScreen::Refresh();
}

void InfinityOfferScreen::RefreshTrack(const configs::OfferInfo& record) {
    ProgressView* track = progressView.Get();
    if (track == nullptr) return;
    const std::span<const configs::GameEventScoreAward> awards =
        infOffer != nullptr ? infOffer->GetScoreAwards(record) : std::span<const configs::GameEventScoreAward>();
    track->Owner().SetActive(!awards.empty());
    if (awards.empty()) return;
    const std::int32_t v = record.variant;
    // The variant serves as the score on the track, and the level is one above the index found:
    // index 2 gives level 3.
    const std::int32_t level = 1 + BinarySearch::FindIndex(awards, v);
    track->SetAwards(nullptr, v, level, awards, -1, true, {}, false, false);
}

void InfinityOfferScreen::RefreshList() {
    // Refilling now would swap entries under views that are still animating. ShiftFlow calls this
    // again once it has cleared the flag.
    if (isAnimate) return;
    visibleEntries.clear();
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get());
    if (record != nullptr && infOffer != nullptr) {
        // With variant 7 and visibleOffers() at 5, entries 7 to 11 are asked for, and the first
        // empty one marks the end of the chain.
        for (std::int32_t i = 0; i < visibleOffers(); ++i) {
            configs::InfinityOfferEntry entry = infOffer->GetEntryAt(*record, record->variant + i);
            if (entry.IsEmpty()) break;
            visibleEntries.push_back(std::move(entry));
        }
    }
    activeOfferNo_ = 0;
    // Near the end of the chain, empty entries fill the row from the front and stand for those
    // already taken. With 2 entries left and presentedOffers() at 3, one is added and the active
    // position becomes 1. With none left, all 3 are empty and the active position is 3, past the
    // end, so no view is active.
    while (static_cast<std::int32_t>(visibleEntries.size()) < presentedOffers()) {
        visibleEntries.insert(visibleEntries.begin(), configs::InfinityOfferEntry{});
        ++activeOfferNo_;
    }
    // activeOfferNo_ has to be final by now, since each view reads it while being filled.
    SetViewData(visibleEntries);
    const auto count = static_cast<std::int32_t>(visibleEntries.size());
    // A row shorter than visibleOffers() holds the end of the chain, so its last entry has nothing
    // to point to. This must follow SetViewData, whose ResetView makes the arrow opaque again.
    if (count < visibleOffers() && count > 0) {
        if (InfinityOfferItemView* last = GetActiveView(count - 1)) {
            if (engine::ui::UiGroup* arrow = last->arrowCanvasGroup.Get()) arrow->alpha = 0;
        }
    }
}

void InfinityOfferScreen::ShiftItems() { Keep(ShiftFlow(engine::core::ObjectRef<InfinityOfferScreen>(this))); }

korv::Task<void> InfinityOfferScreen::ShiftFlow(engine::core::ObjectRef<InfinityOfferScreen> self) {
    // The lock lives in the coroutine's frame, so it covers both animations and is released on
    // every way out, including the flow's destruction with the screen.
    ScreenLockScope lock;
    InfinityOfferScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // A row that stays in place has no slide to play; the same test chose the leaving animation in
    // RefreshFlow.
    if (static_cast<std::int32_t>(screen->visibleEntries.size()) > screen->presentedOffers()) {
        AnimationPlayback shift = screen->shiftAnim.Play();
        (void)co_await shift;
        screen = self.Get();
        if (screen == nullptr) co_return;
    }
    // After the last entry has been taken there is no next view to unlock.
    if (screen->activeOfferNo_ < static_cast<std::int32_t>(screen->visibleEntries.size()) - 1) {
        if (InfinityOfferItemView* next = screen->GetActiveView(screen->activeOfferNo_ + 1)) {
            // The view gets a ref of its own, since it may go away during the wait while the
            // screen remains.
            const engine::core::ObjectRef<InfinityOfferItemView> nextRef(next);
            AnimationPlayback unlock = next->unlockAnim.Play();
            (void)co_await unlock;
            screen = self.Get();
            if (screen == nullptr) co_return;
            if (InfinityOfferItemView* view = nextRef.Get()) view->ResetView();
        }
    }
    // No wait follows from here on. The taken view and the row's offset are put back in the same
    // run that refills the views, so the old entries do not reappear in their old places.
    if (InfinityOfferItemView* view = screen->GetActiveView(screen->activeOfferNo_)) view->ResetView();
    screen->shiftAnim.Reset();
    // This has to come before RefreshList, which would otherwise return without doing anything.
    screen->isAnimate = false;
    screen->RefreshList();
    // The impressions are taken from visibleEntries, so the list must be rebuilt first.
    screen->SendImpressionEvent();
}

void InfinityOfferScreen::InteractWithOffer() { Keep(InteractFlow(engine::core::ObjectRef<InfinityOfferScreen>(this))); }

// The request names the offer and not an entry, and nothing here touches the row: the step shows
// once the module reports the change and Refresh runs. The screen stays locked until the request
// ends. A failure is logged and goes no further, and the screen is not used after the wait, so it
// needs no second lookup.
korv::Task<void> InfinityOfferScreen::InteractFlow(engine::core::ObjectRef<InfinityOfferScreen> self) {
    InfinityOfferScreen* screen = self.Get();
    if (screen == nullptr || screen->offer() == nullptr) co_return;
    ScreenLockScope lock;
    auto request = std::make_shared<modules::Offers::InteractWithOffer>();
    request->offer = screen->offer();
    try {
        (void)co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[InfinityOfferScreen] Offers.InteractWithOffer failed: ") + error.what());
    }
}

// The result has one element per visible entry, in row order; free and empty entries give null.
OfferScreen::Purchases InfinityOfferScreen::GetCurrentImpressions(const configs::OfferInfo&) {
    Purchases purchases;
    purchases.reserve(visibleEntries.size());
    for (const configs::InfinityOfferEntry& entry : visibleEntries) purchases.push_back(InfinityOfferItemView::PurchaseOf(entry));
    return purchases;
}

// Null is an expected answer: once the chain is finished, the active position equals the number of
// entries.
InfinityOfferItemView* InfinityOfferScreenRegular::GetActiveView(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(offers.instances.size())) return nullptr;
    return offers.GetElement(index);
}

void InfinityOfferScreenRegular::SetViewData(const std::vector<configs::InfinityOfferEntry>& list) { offers.SetData(list); }

InfinityOfferItemView* InfinityOfferScreenAnimated::GetActiveView(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(elements.size())) return nullptr;
    // A position in range can still give null when its ref is empty, so callers check the result
    // in either case.
    return elements[static_cast<std::size_t>(index)].Get();
}

// The views are a fixed authored set: those past the end of the list are hidden, not destroyed,
// and entries beyond the last view are not shown.
void InfinityOfferScreenAnimated::SetViewData(const std::vector<configs::InfinityOfferEntry>& list) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        InfinityOfferItemView* view = elements[i].Get();
        if (view == nullptr) continue;
        const bool shown = i < list.size();
        view->Owner().SetActive(shown);
        if (shown) view->SetData(list[i], static_cast<int>(i));
    }
    if (!elements.empty()) {
        // The last view is hidden after every fill, even when the list reaches it and it has just
        // been given data.
        if (InfinityOfferItemView* spare = elements.back().Get()) spare->Owner().SetActive(false);
    }
}

void RegisterInfinityOfferScreenRow() {
    OfferScreenFactory::Register(OfferScreenFactory::Row::Infinity, OfferScreenFactory::Generic<InfinityOfferScreen, configs::OfferBase>());
}

void RegisterInfinityOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<InfinityOfferScreenRegular>("InfinityOfferScreenRegular");
    types.Component<InfinityOfferScreenAnimated>("InfinityOfferScreenAnimated");
    types.Component<InfinityOfferItemView>("InfinityOfferItemView");
    // The factory row is registered along with the components, so one call sets up both.
    RegisterInfinityOfferScreenRow();
}

void RegisterInfinityOfferScreenReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<InfinityOfferScreenRegular>("InfinityOfferScreenRegular", "tamrows::client::InfinityOfferScreenRegular");
    registrar.Type<InfinityOfferScreenAnimated>("InfinityOfferScreenAnimated", "tamrows::client::InfinityOfferScreenAnimated");
    // KeyClass passes on the tooltip's key, which is static and so belongs to the type and not to
    // a view.
    registrar.Type<InfinityOfferItemView>("InfinityOfferItemView", "tamrows::client::InfinityOfferItemView")
        .StaticKeys(StaticLocalization::PassOver(&InfinityOfferItemView::KeyClass));
}

}  // namespace tamrows::client
