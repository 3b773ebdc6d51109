#pragma once

#include <functional>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_collection.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"

namespace tamrows {

// The settings of automatic popups that the popup rules read of the offer configuration. The offer
// configuration implements it and installs itself (SetCurrent) when it is initialised; tests
// install their own. Read-only once installed; the profile's thread.
class IPopupNoiseData {
public:
    virtual ~IPopupNoiseData() = default;
    // The pause between two batches of automatic popups.
    virtual korv::Duration shownBatchCooldown() const = 0;

    // The installed settings. Throws InvalidOperationException "The popup noise settings are not
    // installed" when none are.
    static const IPopupNoiseData& Current();
    // Installs (or, with null, removes) the settings.
    static void SetCurrent(std::shared_ptr<const IPopupNoiseData> data) noexcept;
};

// When the player last saw each screen shown as an automatic popup, and when the last batch of
// automatic popups was shown; the client paces its popups by it. The profile's thread.
class PopupNoise : public korv::Module<PopupNoise> {
public:
    class ScreenOpened;
    class BatchShown;

    // The last show time per screen config; entries of vanished configs are dropped on reading.
    configs::ItemCollection<configs::GameItem, korv::Timestamp> lastShowTime{true};
    korv::Timestamp lastBatchTime;

    // Whether a new batch may show: with t the later of lastBatchTime and the client's own
    // localLastBatchTime, true when t is Null, else when more than the installed
    // shownBatchCooldown has passed since t.
    bool CanShowBatch(korv::Timestamp localLastBatchTime) const;
    // True when lastShowTime has an entry for the offer config (an offer config: an OfferBase,
    // seen here as its item).
    bool WasShownBefore(const configs::GameItem& offer) const;
    // The offer's last show time: false (and Null) when it was never shown.
    bool TryGetLastShowTime(const configs::GameItem& offer, korv::Timestamp& shown) const;
    // Null when the offer was never shown; else its last show time plus its screen show cooldown
    // as the installed source corrects it. Throws InvalidOperationException "The offer screen
    // cooldowns are not installed" when a shown offer meets no source.
    korv::Timestamp GetNextShow(const configs::GameItem& offer) const;
    // Forgets every show time and the last batch (developer tools).
    void CheatClear();

    // The screen show cooldown of an offer config for the current player, as the A/B tests correct
    // it. Offer configs and A/B actions sit above this library, so the configuration model
    // installs the rule at start-up (from the A/B registration); tests install their own; an
    // empty source removes it. Start-up thread.
    using ScreenCooldownSource = std::function<korv::Duration(const configs::GameItem& offer)>;
    static void SetScreenCooldownSource(ScreenCooldownSource source);

    BOOST_DESCRIBE_CLASS(PopupNoise, (), (lastShowTime, lastBatchTime), (), ())
};

// The screen config was shown now; nothing for a request without one.
class PopupNoise::ScreenOpened : public korv::Module<PopupNoise>::Request<> {
public:
    std::shared_ptr<configs::GameItem> screenConfig;
    void Process(PopupNoise& noise) override;
    BOOST_DESCRIBE_CLASS(ScreenOpened, (korv::Module<PopupNoise>::Request<>), (screenConfig), (), ())
};

// A batch of automatic popups was shown now.
class PopupNoise::BatchShown : public korv::Module<PopupNoise>::Request<> {
public:
    void Process(PopupNoise& noise) override;
    BOOST_DESCRIBE_CLASS(BatchShown, (korv::Module<PopupNoise>::Request<>), (), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::PopupNoise> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto readOnly = korv::Members("lastShowTime");
};
template <>
struct korv::SerializationTraits<tamrows::PopupNoise::ScreenOpened> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::PopupNoise::BatchShown> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
