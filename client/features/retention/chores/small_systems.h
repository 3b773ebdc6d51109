#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/describe/enum.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/system.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

class GameScene;
class ICollectionBehaviour;

// The client-only news items the start-up chores make.
enum class FakeNewsType : std::int32_t { NewVersion = 0 };
BOOST_DESCRIBE_ENUM(FakeNewsType, NewVersion)

// The one-off chores of a fresh login: on every (re)initialisation it checks a fixed list of
// conditions in a fixed order and, for each that holds, queues an automatic popup (update
// rewards, characters to meet, a pending party, the new-version notice, the daily bonus, the
// mail the client settles itself, the exit from the new-player experience), starts a timer or
// follows a module. It also keeps the last logged-in player id for the loading screen, the
// new-version flag for the news tab, the craft screens' last opened recipes and the HUD's
// expedition collections. A client system (order 100), made anew on every initialisation and
// reached through Instance(). Main thread.
class SmallSystems : public System<SmallSystems> {
public:
    // ---- The start-up pass, the gift icon and the daily bonus (small_systems.cpp) ----

    // The HUD side icon that says a character gift can be collected: the global content's mail
    // icon, started and open-ended (listed after every timed icon), no mark, no background, in the
    // right list; a tap collects the gift through the current instance.
    class MailTemporaryEvent final : public ITemporaryEvent {
    public:
        std::shared_ptr<engine::render::Sprite> icon() const override;
        void Click() override;
        korv::Timestamp startTime() const override { return korv::Timestamp::Null; }
        korv::Timestamp endTime() const override { return korv::Timestamp::Null; }
        bool exclamationMark() const override { return false; }
        std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
        configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }
    };

    // The preference key of the last logged-in player id.
    static constexpr std::string_view UserIdCacheKey = "LoadingScreenLastUserId";
    // The last player id that logged in on this device: read from the preferences on first use
    // (empty when absent), overwritten by every Init.
    static std::string& CachedUserId();
    // The fake news texts by FakeNewsType: "New update!" and "New update is available!".
    static korv::localization::LkeyCollection<FakeNewsType>& NewsHeaders();
    static korv::localization::LkeyCollection<FakeNewsType>& NewsBody();
    // The keys of the system itself as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
    // The one gift icon of the process (spelled as it is declared elsewhere).
    static const std::shared_ptr<MailTemporaryEvent>& giftMailAvailible();

    SmallSystems();
    ~SmallSystems() override;

    // The start-up pass, each step whether or not an earlier one found anything; a throwing step
    // ends it (the system manager logs it).
    void Init() override;
    // Cancels the timers and stops following what Init subscribed to.
    void Dispose() override;

    // The gift icon's schedule: lists the icon when the next gift time has passed; else takes it
    // off and waits for that time (no timer runs when no gift ever comes).
    void ScheduleNextTemporaryEvent();
    // Lists the gift icon (once).
    void CreateAvailibleGiftIcon();
    // The icon's tap: collects the gift under a screen lock, opens the gift screen, takes the icon
    // off and schedules the next one. A refused request ends it with the icon as it was.
    korv::Task<void> ClickCollectGift();
    // The daily-bonus check: with the bonus's prerequisite met and a reward due, renews a broken
    // series and queues the daily bonus screen; with today's reward taken, waits for the next day.
    korv::Task<void> CheckDailyBonus();

    // The backend's soft minimum version is above this build's.
    bool hasNewVersion = false;
    std::unique_ptr<Timer> nextGiftTimer;
    std::unique_ptr<Timer> nextDailyGiftTimer;
    // The craft screens' last opened recipe per building (kept in HomeServices::lastOpenedRecipes,
    // emptied at each creation of the system).
    std::unordered_map<SceneId, std::int32_t>& lastOpenedRecipes();

    // ---- Popups and mail (start_up_popups.h/.cpp, small_systems_mail.cpp) ----

    // The popups the chores queue (start_up_popups.h).
    class ShowNewVersion;
    class ClaimUpdateRewards;
    class CollectOneTimeReward;
    class AcceptAdminIAPAward;
    class AcceptAdminAward;
    class AcceptXsollaPayment;
    class CompletePendingParty;
    class MeetCharacterAwaiter;
    class ExitNpeMode;

    // Queues the one-time sign-in reward while a social sign-in is active and it is not collected.
    static void CheckLogIn();
    // Queues popups for the mail that the client settles itself.
    static void AutoProcessMailbox();
    // Refreshes the mailbox from the server, then processes it.
    static korv::Task<void> RefreshMail();
    // The popups' static keys, given to the reflection start-up with the system's own.
    static void RegisterPopupKeys(korv::TypeRegistrar& registrar);

    // ---- Device, debug lines, news and collections (small_systems_device.cpp,
    // small_systems_collections.cpp) ----

    // Sets the engine's quality level and the "LOW_QUALITY" keyword for the device.
    static void InitQuality();
    // Whether the device counts as weak.
    static bool IsLowQuality();
    // Activates the platform's game service when the player enabled it.
    static void InitPlayServices();
    // Re-logs the server's debug lines ("[SERVER] ").
    void OnSDebugChanged();
    // A client-only news item of the type.
    static configs::ClientNews CreateFakeNews(FakeNewsType type);

    // The expedition collections, without duplicates, in registration order.
    std::vector<ICollectionBehaviour*> collections;
    ICollectionBehaviour* activeCollection() const { return _activeCollection; }
    // Raised when the active collection changes (false) or reports a change (its argument).
    korv::Event<bool> collectionsChanged;
    void AddCollection(ICollectionBehaviour& collection);
    void RemoveCollection(ICollectionBehaviour& collection);
    // The world's scene change: keeps or searches again the active collection.
    void SceneChanged(GameScene* scene);
    // Fills the expeditions' collection slots (ExpeditionServices::addCollection,
    // removeCollection) and the HUD's (HomeServices::activeCollection, onCollectionsChanged) with
    // the registry of the current instance; InstallRetentionServices calls it.
    static void InstallCollectionServices();

private:
    // ---- The start-up pass, the gift icon and the daily bonus ----
    void QueueCharactersToMeet();
    void CheckSubscriptionState();
    void CheckNewVersion();
    void AwaitNewPlayerExperienceEnd();
    void StartDailyBonusCheck();

    std::vector<korv::Subscription> subscriptions_;
    std::shared_ptr<bool> alive_;
    bool checkingDailyBonus_ = false;

    // ---- Popups and mail ----

    // ---- Device, debug lines, news and collections ----
    // Clears the active collection, then makes the first of the current scene's expedition active.
    void SearchActiveCollection();
    // Makes the collection (or none) active, moving the subscription to its changes.
    void SetActiveCollection(ICollectionBehaviour* collection);
    // Raises collectionsChanged, and tells the HUD's listeners while this is the current instance.
    void RaiseCollectionsChanged(bool notify);

    ICollectionBehaviour* _activeCollection = nullptr;
    korv::Subscription activeCollectionChanged_;
};

// Declares the system to the reflection start-up pass (with its and the popups' static keys), so
// the system manager creates it anew on every initialisation; the library's registration calls it.
void RegisterSmallSystemsTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
