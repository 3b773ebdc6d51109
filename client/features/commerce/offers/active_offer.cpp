/*
 * Drives one started offer from its record: Refresh turns the record's state into a HUD icon and
 * popups, and the timer calls UpdateOffer when the record's ends arrives. UpdateOffer then
 * activates a Hidden offer, or gives an Active one its last chance or ends it. Both steps read the
 * shared info record afresh, so a state change takes effect here at the next Refresh. Init must
 * run first, on an object already owned by a shared_ptr, because icons, popups and flows are
 * handed shared_from_this.
 */
#include "client/features/commerce/offers/active_offer.h"

#include <limits>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/popup_noise_system.h"
#include "client/kernel/game_callbacks.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::client {

namespace {

bool ActiveOfferEndsPassed(const configs::OfferInfo& info) { return info.ends.Passed(); }

}  // namespace

void OfferSystem::ActiveOffer::Init(OfferPtr offerConfig, std::shared_ptr<configs::OfferInfo> record) {
    offer = std::move(offerConfig);
    info = std::move(record);
    // The other methods dereference info without a check, so a missing record is replaced by a
    // default one.
    if (info == nullptr) info = std::make_shared<configs::OfferInfo>();
    iconRef = offer != nullptr ? offer->GetStyleFromInfo(info.get()).icon : nullptr;
    // Set before Refresh, which may already arm the timer.
    timer.callback = Action([this] { UpdateOffer(); });
    Refresh(true);
    // An offer the creation's refresh already ended is not ended a second time.
    if (!endRequested && ActiveOfferEndsPassed(*info)) UpdateOffer();
}

bool OfferSystem::ActiveOffer::LastChance() const {
    return offer != nullptr && configs::ABTestActionReplaceLastChance::GetCorrectedLastChance(*offer, *info);
}

std::int32_t OfferSystem::ActiveOffer::AutoShowValueNow() const { return offer != nullptr ? offer->GetAutoShowValue(*info) : 0; }

void OfferSystem::ActiveOffer::OfferForDisplay(bool lastChance) { PopupNoiseSystem::TryShowDirectly(shared_from_this(), lastChance); }

void OfferSystem::ActiveOffer::Refresh(bool justStarted) {
    // Read before anything changes, so the popup choice, the stored value and the final comparison
    // all use the same number.
    const std::int32_t a = AutoShowValueNow();
    const bool nowVisible = info->state == configs::OfferState::Active;
    if (visible != nowVisible) {
        visible = nowVisible;
        if (visible) {
            // Storing the value here keeps the comparison at the end from offering the popup
            // again: with a = 3 it becomes 3 < 3. The int32 maximum is not stored, so from an old
            // value of 0 that comparison still holds and offers the popup even when the cooldown
            // refused it.
            if (a != std::numeric_limits<std::int32_t>::max()) autoShowValue = a;
            const bool mayShow = !justStarted || (offer != nullptr && OfferSystem::CooldownAllowsAutoShow(*offer));
            if (mayShow) {
                if (!LastChance()) {
                    if (ActiveOfferEndsPassed(*info)) {
                        // Init reads this flag after its Refresh, so the same expired offer does
                        // not get a second end request. The return skips the icon, the timer and
                        // the second popup check.
                        endRequested = true;
                        AwaitableExtensions::Eat(OfferSystem::EndOffer(offer, info, configs::LastChanceMode::NoLastChance));
                        return;
                    }
                    if (a >= 0) OfferForDisplay(false);
                } else if (a >= 0) {
                    // The popup is marked as last chance only once the normal time has run out;
                    // before that it is the ordinary one.
                    OfferForDisplay(ActiveOfferEndsPassed(*info));
                }
            }
            AddIcon();
        } else {
            RemoveIcon();
        }
    }
    if (!ActiveOfferEndsPassed(*info)) timer.Reschedule(info->ends);
    // Catches a rise while the offer stays visible: from 1 to 2 offers it again, while an equal or
    // lower value is just stored.
    if (autoShowValue < a) OfferForDisplay(false);
    autoShowValue = a;
}

void OfferSystem::ActiveOffer::UpdateOffer() { AwaitableExtensions::Eat(UpdateOfferFlow()); }

korv::Task<void> OfferSystem::ActiveOffer::UpdateOfferFlow() {
    // Held for the flow: the registry may drop the object while the request is out.
    const std::shared_ptr<ActiveOffer> self = shared_from_this();
    // Timer, Init and prerequisite callback all lead here, so the time is checked again and an
    // early call does nothing.
    if (!ActiveOfferEndsPassed(*info)) co_return;
    switch (info->state) {
        case configs::OfferState::Hidden: {
            if (offer != nullptr && offer->waitOtherOffers() && modules::Offers::InstanceReadonly().HasActiveOffers()) co_return;
            // The flag allows one pending wait at a time. The wait does not replace the activation
            // request below, which is sent either way; it only brings another attempt once the
            // prerequisite is met.
            if (auto prerequisites = std::dynamic_pointer_cast<const IHasPrerequisites>(offer);
                prerequisites != nullptr && !prerequisites->requirement().met() && !subscribedForCallback) {
                if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
                    subscribedForCallback = true;
                    // A weak pointer, so a pending wait does not keep a dropped offer alive.
                    const std::weak_ptr<ActiveOffer> weak = self;
                    callbacks->WaitForPrerequisite(prerequisites, [weak] {
                        if (auto alive = weak.lock()) alive->PrerequisitesChecked();
                    });
                }
            }
            auto activate = std::make_shared<modules::Offers::ActivateOffer>();
            activate->offer = offer;
            co_await *activate;
            co_return;
        }
        case configs::OfferState::Active:
            if (LastChance()) {
                OfferForDisplay(true);
            } else {
                co_await OfferSystem::EndOffer(offer, info, configs::LastChanceMode::NoLastChance);
            }
            co_return;
        default:
            co_return;
    }
}

void OfferSystem::ActiveOffer::CloseOffer() {
    RemoveIcon();
    timer.Unschedule();
    // A prerequisite wait may still be pending at this point; PrerequisitesChecked reads this flag
    // and then does nothing.
    closed = true;
}

void OfferSystem::ActiveOffer::PrerequisitesChecked() {
    // Cleared before the update, so that UpdateOfferFlow can start a new wait if the requirement
    // is unmet again.
    subscribedForCallback = false;
    if (!closed) UpdateOffer();
}

void OfferSystem::ActiveOffer::AddIcon() { TemporaryEventSystem::Current().Add(shared_from_this()); }

void OfferSystem::ActiveOffer::RemoveIcon() {
    const std::shared_ptr<ITemporaryEvent> self = shared_from_this();
    TemporaryEventSystem::Current().Remove(self);
}

korv::Task<void> OfferSystem::ActiveOffer::ShowScreen() {
    // An already completed task lets an awaiting caller go straight on when there is nothing to
    // open.
    if (!visible || offer == nullptr || !offer->hasScreen()) return korv::Task<void>::Completed();
    OfferSystem::NoteScreenShown(*offer);
    return OfferScreenFactory::ShowOfferScreenAndWait(offer);
}

bool OfferSystem::ActiveOffer::CanShowOnNoEnergy(configs::EnergyType type) const {
    if (!info->purchases) return false;
    for (const IPurchaseData* purchase : *info->purchases) {
        const auto* offerPurchase = dynamic_cast<const configs::OfferPurchaseData*>(purchase);
        if (offerPurchase == nullptr) continue;
        for (const configs::ItemStack& stack : offerPurchase->rewards) {
            // A reward counts when its stack is of type Energy and its index equals the numeric
            // value of the asked energy type; purchases of other kinds were skipped above.
            if (stack.type == configs::StackType::Energy && stack.index == static_cast<std::int32_t>(type)) return true;
        }
    }
    return false;
}

korv::Task<void> OfferSystem::ActiveOffer::ShowOnNoEnergy() { return ShowScreen(); }

std::shared_ptr<engine::render::Sprite> OfferSystem::ActiveOffer::icon() const {
    // Until the picture has loaded the side list shows none; its load lists the events again.
    if (iconSprite == nullptr && iconRef != nullptr && iconRef->IsSet()) iconSprite = TemporaryEventSystem::Current().IconSprite(iconRef);
    return iconSprite;
}

void OfferSystem::ActiveOffer::Click() { AwaitableExtensions::Eat(ShowScreen()); }

korv::Timestamp OfferSystem::ActiveOffer::startTime() const {
    // While the record is Hidden, ends holds the moment of activation, the same moment at which
    // UpdateOfferFlow activates the offer.
    return info->state == configs::OfferState::Hidden ? info->ends : korv::Timestamp::Null;
}

korv::Timestamp OfferSystem::ActiveOffer::endTime() const {
    return info->ends == korv::Timestamp::Never ? korv::Timestamp::Null : info->ends;
}

bool OfferSystem::ActiveOffer::exclamationMark() const { return offer != nullptr && offer->NeedShowExcMark(*info); }

configs::TemporaryEventListTarget OfferSystem::ActiveOffer::listTarget() const {
    return offer != nullptr ? offer->GetListTarget() : configs::TemporaryEventListTarget::None;
}

}  // namespace tamrows::client
