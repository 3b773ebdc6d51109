#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/economy/popup_noise.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/asset_reference.h"
#include "shared/runtime/request_client_extensions.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The base of every screen that presents one shop offer: it binds the screen to the offer config
// and to the player's record of it in the Offers module, shows the header and the time left,
// turns the header into the last-chance header when the record's end passes, ends a timed-out
// Active offer when the screen closes, and sends exactly one impression per opening (when the
// screen first becomes fully opened; a return after a screen above it closed sends none).
//
// A kind derives from it, implements IDataView<std::shared_ptr<TOffer>> for its config type (its
// SetData calls OfferScreen::SetData first) and GetCurrentImpressions, and opens itself with
// ShowOfferScreen<TKind, TOffer>; OfferScreenFactory picks the kind for a config. Main thread.
class OfferScreen : public UIScreen<> {
public:
    using OfferPtr = std::shared_ptr<configs::OfferBase>;
    using Purchases = std::vector<const IPurchaseData*>;

    // The header text (optional; a kind may point it at a text found at run time) and the
    // time-left text (optional).
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> timer;

    // The offer shown and the player's record of it (null when the module holds none).
    const OfferPtr& offer() const { return offer_; }
    std::shared_ptr<configs::OfferInfo> info;

    static inline korv::localization::Lkey<> DefaultHeader = "Специальное предложение";
    static inline korv::localization::Lkey<> TimeOutHeader = "Последний шанс!";
    static korv::localization::StaticKeyClass KeyClass();

    // The record's end had passed when the data was set.
    bool timerExpiredBeforeOpening = false;
    // The header key the layout carried, captured once (none until then).
    std::optional<korv::localization::Lkey<>> headerFromUi;
    // An impression is due as soon as the screen is fully opened.
    bool SendImpressionOnNextFullOpen = false;

    // ---- The virtual operations, in slot order ----
    // Ends a timed-out Active offer (LastChance when it had ended before opening, else Mixed),
    // then closes.
    void Close() override;
    bool fadeTopScreen() const override { return true; }
    // A new opening (push) makes an impression due; then the base activation.
    korv::Task<void> OnActivate(bool push) override;
    // The base first refresh, then SendImpressionEvent (only marked due: not yet fully opened).
    void FirstRefresh() override;
    // Automatic popups may open over an offer screen.
    bool safeToPushAutoScreen() const override { return true; }
    // The base hook, then the due impression.
    void ScreenFullyOpened() override;
    virtual bool showTimer() const { return timer.Get() != nullptr; }
    // Nothing while closing; not fully opened: marks the impression due; otherwise sends it
    // (when the module holds the record) with GetCurrentImpressions. Failures are logged.
    virtual void SendImpressionEvent();
    // The purchases an impression counts as seen.
    virtual Purchases GetCurrentImpressions(const configs::OfferInfo& record) = 0;

    // ---- Binding and header ----
    // Takes the offer and its record, binds the time-left text, takes the offer's queued
    // automatic showing out of the queue, updates the header and notes whether the end passed.
    void SetData(OfferPtr data);
    // Captures the layout's header key once, then shows GetHeaderText.
    void UpdateHeaderText();
    // While the record runs: the layout's key, else the caption (DefaultHeader when it has no
    // key); without a record or after its end: TimeOutHeader.
    korv::localization::LStringPtr GetHeaderText() const;
    // The time-left text reached the end: the header turns to TimeOutHeader (unless closing).
    void TimerRunOut();

    // Sends the offer's client analytics event with the purchases (not awaited).
    void SendAnalytics(modules::OfferClientAnalyticsEvent evt, Purchases purchases) const;
    void SendAnalytics(modules::OfferClientAnalyticsEvent evt, const IPurchaseData* purchase) const;

    // ---- Skins and the common opening ----
    // The record's style's skin, replaced by the player's A/B skin for the offer; null for none.
    static std::shared_ptr<const AssetReferenceScene> GetSkin(const configs::OfferBase* offer);
    // Whether the skin is available locally within `waitFor` seconds of engine time (true at once
    // without a skin); the download goes on past a false answer, and a download error ends the
    // task with that error.
    static korv::Task<bool> IsSkinAvailable(const configs::OfferBase* offer, float waitFor);
    // Records the showing for the popup rationing (PopupNoise.ScreenOpened, not awaited), then
    // opens TScreen with the offer in the offer's skin (the screen type's own scene without one).
    template <class TScreen, class TOffer>
    static GUIPromise<TScreen> ShowOfferScreen(std::shared_ptr<TOffer> offer) {
        RecordShowing(offer);
        std::shared_ptr<const AssetReferenceScene> skin = GetSkin(offer.get());
        return UIScreen<>::ShowRaw<TScreen, std::shared_ptr<TOffer>>(std::move(offer), std::move(skin));
    }
    // PopupNoise.ScreenOpened for the config (nothing without a profile), not awaited.
    static void RecordShowing(const std::shared_ptr<configs::GameItem>& config);

    // The enclosing offer screen of an object (its own or an ancestor's), or null.
    static OfferScreen* Enclosing(engine::core::SceneObject& inside);

    BOOST_DESCRIBE_CLASS(OfferScreen, (), (header, timer), (), ())

protected:
    // The record the Offers module holds for the offer now, or null (also without a profile).
    static std::shared_ptr<configs::OfferInfo> RecordOf(const configs::OfferBase* offer);

private:
    OfferPtr offer_;
    // The end of this showing has been requested.
    bool endRequested_ = false;
    // The layout's header key has been looked for (once per screen object).
    bool headerLookedFor_ = false;
};

// Registers the offer screen framework's static texts with the reflection start-up.
void RegisterOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
