/*
 * Binds a screen to one offer and to the profile's record of it, and derives the header, the
 * closing step and the analytics from that record. SetData stores the offer and caches its record
 * in info, which the header code reads; Close and SendImpressionEvent look the record up again
 * through RecordOf, since it can change while the screen is open. Impression requests from
 * activation, first refresh and full opening meet in SendImpressionEvent and share one flag, so
 * they collapse into one event. The skin functions are static because they run before a screen
 * object exists.
 */
#include "client/features/commerce/offer_screens/offer_screen.h"

#include <exception>
#include <utility>

#include "client/bundles/scene_references.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;

// Copies the key into a shared string of its own, so the label does not depend on the lifetime of
// the key passed in.
korv::localization::LStringPtr HeaderString(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

}  // namespace

korv::localization::StaticKeyClass OfferScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "OfferScreen";
    type.fields = {StaticKeyField::Key("DefaultHeader", DefaultHeader), StaticKeyField::Key("TimeOutHeader", TimeOutHeader)};
    return type;
}

// Searches by itemId on each call and keeps nothing, so a caller that needs the present state
// calls this again instead of reading info.
std::shared_ptr<configs::OfferInfo> OfferScreen::RecordOf(const configs::OfferBase* offer) {
    if (offer == nullptr || korv::Profile::current() == nullptr) return nullptr;
    std::shared_ptr<configs::OfferInfo> record;
    if (!modules::Offers::InstanceReadonly().offers.TryGetValue(offer->itemId, record)) return nullptr;
    return record;
}

// ---- Binding and header ----

void OfferScreen::SetData(OfferPtr data) {
    offer_ = std::move(data);
    // A screen object can be bound again; the new offer must be able to request its own end.
    endRequested_ = false;
    info = RecordOf(offer_.get());
    // timer is dereferenced below without a further test, so an override of showTimer may return
    // true only when timer is set.
    if (info != nullptr && showTimer()) {
        // The text keeps the callback and may run it after the screen is gone, so it captures an
        // ObjectRef and resolves it at that moment instead of capturing this.
        const engine::core::ObjectRef<OfferScreen> self(this);
        timer->SetText(LocalizationUtils::TimeLeftString(info->ends, [self] {
            if (OfferScreen* screen = self.Get()) screen->TimerRunOut();
        }));
    }
    if (offer_ != nullptr) {
        if (OfferSystem* system = OfferSystem::Instance()) {
            OfferSystem::ActiveOfferPtr activeOffer;
            if (system->TryGetOffer(*offer_, activeOffer) && activeOffer != nullptr) AutoScreens::RemoveAutoScreen(activeOffer);
        }
    }
    UpdateHeaderText();
    // Taken once per binding and not updated later. If the end passes while the screen is open
    // this stays false, and Close then picks Mixed.
    timerExpiredBeforeOpening = info != nullptr && info->ends.Passed();
}

void OfferScreen::UpdateHeaderText() {
    LText* label = header.Get();
    if (label == nullptr) return;
    // The layout's key is looked for once only: a later look would find the header this screen
    // set itself (the previous offer's caption) and keep it for every later offer.
    if (!headerLookedFor_) {
        headerLookedFor_ = true;
        const korv::localization::LStringPtr& shown = label->text();
        // Text that was not built from a key has no key source. headerFromUi then stays empty and
        // GetHeaderText goes on to the offer's caption.
        const korv::localization::ILkey* key = shown != nullptr ? shown->keySource() : nullptr;
        if (key != nullptr) {
            // A key that resolves to no text or to an empty one counts as no key, so it cannot
            // blank the header.
            const std::optional<std::string> text = shown->Text();
            if (text.has_value() && !text->empty()) headerFromUi = Lkey<>(key->key(), key->debugValue());
        }
    }
    label->SetText(GetHeaderText());
}

korv::localization::LStringPtr OfferScreen::GetHeaderText() const {
    // This test comes first so that an ended offer shows TimeOutHeader even when the layout
    // carries its own key. It reads the cached info, so SetData has to fill that before it updates
    // the header.
    if (info == nullptr || info->ends.Passed()) return HeaderString(TimeOutHeader);
    if (headerFromUi.has_value()) return HeaderString(*headerFromUi);
    if (offer_ == nullptr) return HeaderString(DefaultHeader);
    return HeaderString(offer_->caption.OrDefault(DefaultHeader));
}

void OfferScreen::TimerRunOut() {
    if (LText* label = header.Get(); label != nullptr && !shouldClose) label->SetText(HeaderString(TimeOutHeader));
}

// ---- Closing ----

void OfferScreen::Close() {
    // The record as the module holds it now (a patch may have replaced the one bound at opening).
    const std::shared_ptr<configs::OfferInfo> record = offer_ != nullptr ? RecordOf(offer_.get()) : nullptr;
    // endRequested_ keeps a second Close from requesting the end again. A missing record, a state
    // other than Active or an end still ahead skips the request, and the screen just closes.
    if (!endRequested_ && record != nullptr && record->state == configs::OfferState::Active && record->ends.Passed()) {
        endRequested_ = true;
        const configs::LastChanceMode mode =
            timerExpiredBeforeOpening ? configs::LastChanceMode::LastChance : configs::LastChanceMode::Mixed;
        // The result is not awaited, so the base Close below runs without waiting for the offer to
        // end.
        AwaitableExtensions::Eat(OfferSystem::EndOffer(offer_, record, mode));
    }
    UIScreen<>::Close();
}

// ---- Impressions ----

korv::Task<void> OfferScreen::OnActivate(bool push) {
    // Marked before the base activation runs, so the flag is already there whenever
    // ScreenFullyOpened is reached.
    if (push) SendImpressionOnNextFullOpen = true;
    return UIScreen<>::OnActivate(push);
}

void OfferScreen::FirstRefresh() {
    UIScreen<>::FirstRefresh();
    SendImpressionEvent();
}

void OfferScreen::ScreenFullyOpened() {
    UIScreen<>::ScreenFullyOpened();
    if (SendImpressionOnNextFullOpen) SendImpressionEvent();
}

// Both marks and sends. On a normal opening OnActivate sets the flag, FirstRefresh calls this too
// early and sets it again, then ScreenFullyOpened calls it once more, which sends and clears it:
// two marks, one impression.
void OfferScreen::SendImpressionEvent() {
    if (shouldClose) return;
    if (!IsFullyOpened()) {
        SendImpressionOnNextFullOpen = true;
        return;
    }
    // Cleared before the attempt, so a missing record or an exception uses up this impression and
    // it is not tried again at the next full opening.
    SendImpressionOnNextFullOpen = false;
    try {
        if (const std::shared_ptr<configs::OfferInfo> record = RecordOf(offer_.get())) {
            SendAnalytics(modules::OfferClientAnalyticsEvent::OfferImpressions, GetCurrentImpressions(*record));
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

void OfferScreen::SendAnalytics(modules::OfferClientAnalyticsEvent evt, Purchases purchases) const {
    auto request = std::make_shared<modules::Offers::SendOfferClientAnalytics>();
    request->offer = offer_;
    request->evt = evt;
    request->purchases = std::move(purchases);
    korv::RequestClientExtensions::Run(*request);
}

void OfferScreen::SendAnalytics(modules::OfferClientAnalyticsEvent evt, const IPurchaseData* purchase) const {
    // The braces make a list of exactly one element; a null purchase gives a list holding null,
    // not an empty list.
    SendAnalytics(evt, Purchases{purchase});
}

// ---- Skins and the common opening ----

std::shared_ptr<const AssetReferenceScene> OfferScreen::GetSkin(const configs::OfferBase* offer) {
    if (offer == nullptr) return nullptr;
    AssetReferenceScene skin;
    if (const std::shared_ptr<configs::OfferInfo> record = RecordOf(offer)) skin = offer->GetStyleFromInfo(record.get()).skin;
    const configs::ABTestOfferSkin* test = nullptr;
    if (korv::Profile::current() != nullptr && configs::ABTestsData::GetAbTestByType<configs::ABTestOfferSkin>(test, nullptr)) {
        // A separate variable, so that a test with no skin for this offer leaves the record's skin
        // as it was.
        AssetReferenceScene abSkin;
        if (test->HasAbSkin(*offer, abSkin)) skin = abSkin;
    }
    // An unset reference is turned into null, so callers need only one test for having no skin.
    if (!skin.IsSet()) return nullptr;
    return std::make_shared<const AssetReferenceScene>(std::move(skin));
}

korv::Task<bool> OfferScreen::IsSkinAvailable(const configs::OfferBase* offer, float waitFor) {
    const std::shared_ptr<const AssetReferenceScene> skin = GetSkin(offer);
    if (skin == nullptr) co_return true;
    const korv::Task<> prefetch = quarnel::bundler::SceneReferences::Prefetch(*skin);
    // The limit is measured from here on the engine clock: with a start of 10.0 and waitFor 2,
    // polling stops once the clock reads 12.0. With waitFor 0 the loop body does not run, and the
    // answer is whether the prefetch has already completed.
    const float start = Engine::Clock().time();
    while (!prefetch.IsCompleted() && Engine::Clock().time() - start < waitFor) co_await Await::GetAwaiter(0.0f);
    // A failed download ends the wait with its error.
    if (prefetch.IsFaulted()) std::rethrow_exception(prefetch.Exception());
    co_return prefetch.IsCompleted();
}

void OfferScreen::RecordShowing(const std::shared_ptr<configs::GameItem>& config) {
    if (config == nullptr || korv::Profile::current() == nullptr) return;
    auto request = std::make_shared<PopupNoise::ScreenOpened>();
    request->screenConfig = config;
    korv::RequestClientExtensions::Run(*request);
}

OfferScreen* OfferScreen::Enclosing(engine::core::SceneObject& inside) {
    // Starts at the object itself and climbs through the parents, so the nearest screen wins if
    // several enclose it.
    for (engine::core::SceneObject* object = &inside; object != nullptr; object = object->Parent()) {
        if (auto* screen = object->Get<OfferScreen>()) return screen;
    }
    return nullptr;
}

void RegisterOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<OfferScreen>("OfferScreen", "tamrows::client::OfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&OfferScreen::KeyClass));
}

}  // namespace tamrows::client
