#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/game_item_base.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/collection.h"

namespace tamrows {

// Settings and one-off facts of a profile, by bit number (6 and 10 are not assigned).
enum class ProfileFlag : std::int32_t {
    PushNotificationsRequested = 0,
    MusicDisabled = 1,
    SoundDisabled = 2,
    CashSpendConfirmEnabled = 3,
    CashSpendConfirmNotified = 4,
    PushNotificationsDisabled = 5,
    RateUsShown = 7,
    GameCenterEnabled = 8,
    GooglePlayGamesEnabled = 9,
    VibrationDisabled = 11,
    ForceLowQuality = 12,
    IsNonOrganicUser = 13,
    FakePurchases = 14,
    DontSwitchToYookassa = 15,
    DeviceReducedAds = 16,
    UnavailablePurchases = 17,
    DynamiteUnlocked = 18,
    MountainOfGiftsTutorial = 19,
    WebTokensDisabled = 20,
};
BOOST_DESCRIBE_ENUM(ProfileFlag, PushNotificationsRequested, MusicDisabled, SoundDisabled, CashSpendConfirmEnabled,
                    CashSpendConfirmNotified, PushNotificationsDisabled, RateUsShown, GameCenterEnabled,
                    GooglePlayGamesEnabled, VibrationDisabled, ForceLowQuality, IsNonOrganicUser, FakePurchases,
                    DontSwitchToYookassa, DeviceReducedAds, UnavailablePurchases, DynamiteUnlocked,
                    MountainOfGiftsTutorial, WebTokensDisabled)

// Awards a profile collects once; the number indexes the global one-time award list.
enum class OneTimeAward : std::int32_t { LogIn = 0 };
BOOST_DESCRIBE_ENUM(OneTimeAward, LogIn)

// The rate-the-app prompt record.
struct RateUsInfo {
    korv::Timestamp showTime;
    std::int32_t showCount = 0;
    BOOST_DESCRIBE_CLASS(RateUsInfo, (), (showTime, showCount), (), ())
};

// The web-shop prompt record: `showTime` is when the prompt is due, Null once visited.
struct XSollaWebShopInfo {
    korv::Timestamp showTime;
    bool visited = false;
    BOOST_DESCRIBE_CLASS(XSollaWebShopInfo, (), (showTime, visited), (), ())
};

// The values each mini-game keeps between plays (text to text), per mini-game config, stored under
// the config's key text. The mini-game configs sit above this library: whether a stored key names
// one is asked through ProfileExtra's mini-game lookup, and entries of configs that no longer exist
// (or of every config, while no lookup is installed) are dropped when read.
class MinigameSavedVars : public Collection<korv::ItemId, korv::SlotMap<std::string, std::string>> {
protected:
    std::string KeyToString(const korv::ItemId& key) const override;
    std::optional<korv::ItemId> StringToKey(std::string_view name) const override;
};

// The player's settings and one-off facts as numbered flags, the one-time awards collected, the
// prompt records, the home-scene layout version and the mini-game being played. The profile's
// thread.
class ProfileExtra : public korv::Module<ProfileExtra> {
public:
    class SetFlagRequest;
    class CollectOneTimeAward;
    class ShowRateUs;
    class UpdateXsollaWebShopInfo;
    class SendTutorialStat;
    // Defined with the mini-game configs (shared/modules/finish_minigame.h).
    class FinishMinigame;

    // Grants the configured awards of a one-time award inside the current request (the item
    // model sits above this library and installs it at start-up; the start-up thread, before any
    // request). Without one, collecting only records the award.
    using AwardGranter = std::function<void(OneTimeAward)>;
    static void SetAwardGranter(AwardGranter granter);

    // Whether a mini-game config with that id is loaded (installed at start-up by the library that
    // defines FinishMinigame; the start-up thread, before any request).
    using MinigameLookup = std::function<bool(korv::ItemId)>;
    static void SetMinigameLookup(MinigameLookup lookup);
    static bool MinigameExists(korv::ItemId id);

    std::shared_ptr<RateUsInfo> rateUsInfo;
    std::shared_ptr<XSollaWebShopInfo> xSollaWebShopInfo;
    std::int32_t homeVersion = 0;
    BitArray flags;
    BitArray oneTimeAwards;
    // The mini-game variant being played (a config component, stored as its packed id); null when
    // none. Which feature starts a mini-game sets it; FinishMinigame clears it.
    std::shared_ptr<korv::GameItemOrComponent> minigame;
    MinigameSavedVars minigameSavedVars;

    bool HasFlag(ProfileFlag flag) const noexcept { return flags[static_cast<std::int32_t>(flag)]; }
    void SetFlag(ProfileFlag flag, bool value) { flags.Set(static_cast<std::int32_t>(flag), value); }
    bool OneTimeAwardCollected(OneTimeAward award) const noexcept {
        return oneTimeAwards[static_cast<std::int32_t>(award)];
    }

    BOOST_DESCRIBE_CLASS(ProfileExtra, (),
                         (rateUsInfo, xSollaWebShopInfo, homeVersion, flags, oneTimeAwards, minigame, minigameSavedVars),
                         (), ())

private:
    friend class CollectOneTimeAward;
    static AwardGranter& Granter();
    static MinigameLookup& Lookup();
};

// Sets one flag's bit (route method "SetFlag").
class ProfileExtra::SetFlagRequest : public korv::Module<ProfileExtra>::Request<> {
public:
    ProfileFlag flag{};
    bool value = false;
    std::string name() const override { return "SetFlag"; }
    void Process(ProfileExtra& extra) override { extra.SetFlag(flag, value); }
    BOOST_DESCRIBE_CLASS(SetFlagRequest, (korv::Module<ProfileExtra>::Request<>), (flag, value), (), ())
};

// Collects a one-time award; fails with "Award already collected" when it was collected before.
class ProfileExtra::CollectOneTimeAward : public korv::Module<ProfileExtra>::Request<> {
public:
    OneTimeAward award{};
    void Process(ProfileExtra& extra) override;
    BOOST_DESCRIBE_CLASS(CollectOneTimeAward, (korv::Module<ProfileExtra>::Request<>), (award), (), ())
};

// The rate-the-app prompt was shown now.
class ProfileExtra::ShowRateUs : public korv::Module<ProfileExtra>::Request<> {
public:
    void Process(ProfileExtra& extra) override;
    BOOST_DESCRIBE_CLASS(ShowRateUs, (korv::Module<ProfileExtra>::Request<>), (), (), ())
};

// Records the web-shop prompt; a visit clears its due time.
class ProfileExtra::UpdateXsollaWebShopInfo : public korv::Module<ProfileExtra>::Request<> {
public:
    bool visited = false;
    void Process(ProfileExtra& extra) override;
    BOOST_DESCRIBE_CLASS(UpdateXsollaWebShopInfo, (korv::Module<ProfileExtra>::Request<>), (visited), (), ())
};

// Reports a step of the client's scripted tutorials: "ClientEvent"/"StartingTutorial" with the
// step as item extra, then, when `ulmoName` is given, the marketing event "base_general_tutorial"
// with the step's analytics id and name; both are sent with initiator "client".
class ProfileExtra::SendTutorialStat : public korv::Module<ProfileExtra>::Request<> {
public:
    std::int32_t trwId = 0;
    std::int32_t ulmoId = 0;
    std::optional<std::string> ulmoName;
    void Process(ProfileExtra& extra) override;
    BOOST_DESCRIBE_CLASS(SendTutorialStat, (korv::Module<ProfileExtra>::Request<>), (trwId, ulmoId, ulmoName), (), ())
};

}  // namespace tamrows

#define TAMROWS_PUBLIC_SET_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::ProfileExtra)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::RateUsInfo)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::XSollaWebShopInfo)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::ProfileExtra::SetFlagRequest)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::ProfileExtra::CollectOneTimeAward)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::ProfileExtra::ShowRateUs)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::ProfileExtra::UpdateXsollaWebShopInfo)
TAMROWS_PUBLIC_SET_TRAITS(tamrows::ProfileExtra::SendTutorialStat)
