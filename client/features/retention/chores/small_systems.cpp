/*
 * Runs the login chores, then keeps two recurring rewards current: the character-gift icon and the
 * daily bonus. Init builds both timers before it subscribes to the modules whose callbacks use
 * them, runs the one-time checks and finishes with the base Init; Dispose takes the timers and
 * subscriptions down again. After that, module changes and timer expiry drive the work, and each
 * pass reads the module state afresh. The daily bonus screen goes through AutoScreens::ShowLater,
 * while the gift screen opens directly once the tap's request is answered. Work that can outlast
 * the instance holds a copy of the shared alive_ flag and tests it before touching members.
 */
#include "client/features/retention/chores/small_systems.h"

#include <exception>
#include <utility>

#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/retention/chores/start_up_popups.h"
#include "client/features/retention/common/retention_services.h"
#include "client/features/retention/daily/daily_bonus_screen.h"
#include "client/features/retention/relations/character_gift_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/connection.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/kernel_stores.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/startup/chinese_requirements.h"
#include "client/visuals/content/global_content.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/sdebug.h"
#include "shared/profile/status.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The screen key of the new-version notice's last opening, and how long the notice then rests.
constexpr const char* kSmallSystemsNewVersionKey = "ShowNewVersion";
constexpr std::int32_t kSmallSystemsNewVersionRestHours = 12;

// The requirement that ends the new-player experience (its global config's level), for the wait;
// read from the loaded config at each call (met without one).
class SmallSystemsNpeEnd final : public IHasPrerequisites {
public:
    Requirement requirement() const override {
        const configs::NewPlayerExperienceGlobalConfig* config = configs::NewPlayerExperienceGlobalConfig::Instance();
        return config != nullptr ? config->requirement() : Requirement();
    }
};

// Gives the daily-bonus check's guard back when the check leaves, however it leaves.
struct SmallSystemsDailyBonusGuard {
    // Shared ownership keeps the flag readable in the destructor even when the system that created
    // it has already been destroyed.
    std::shared_ptr<bool> alive;
    // Points at a member of the system, so it may be written only while alive still reads true.
    bool* checking;
    ~SmallSystemsDailyBonusGuard() {
        if (*alive) *checking = false;
    }
};

}  // namespace

// ---- Static state ----

std::string& SmallSystems::CachedUserId() {
    // The preferences are read once per process. Later calls return the same string by reference,
    // which is how Init's assignment reaches every other caller.
    static std::string cached = ChineseRequirements::Preferences().GetString(std::string(UserIdCacheKey)).value_or(std::string());
    return cached;
}

korv::localization::LkeyCollection<FakeNewsType>& SmallSystems::NewsHeaders() {
    static korv::localization::LkeyCollection<FakeNewsType> keys = [] {
        korv::localization::LkeyCollection<FakeNewsType> made;
        made.Add(FakeNewsType::NewVersion, "New update!");
        return made;
    }();
    return keys;
}

korv::localization::LkeyCollection<FakeNewsType>& SmallSystems::NewsBody() {
    static korv::localization::LkeyCollection<FakeNewsType> keys = [] {
        korv::localization::LkeyCollection<FakeNewsType> made;
        made.Add(FakeNewsType::NewVersion, "New update is available!");
        return made;
    }();
    return keys;
}

korv::localization::StaticKeyClass SmallSystems::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "SmallSystems";
    // The fields point at function-local statics, which live until the process ends, so the
    // descriptor stays valid however long it is kept.
    type.fields = {StaticKeyField::Collection("NewsHeaders", &NewsHeaders()), StaticKeyField::Collection("NewsBody", &NewsBody())};
    return type;
}

const std::shared_ptr<SmallSystems::MailTemporaryEvent>& SmallSystems::giftMailAvailible() {
    // Add and Remove must be given the same icon object. Keeping it static also lets a new system
    // instance take off an icon that an earlier one listed.
    static const std::shared_ptr<MailTemporaryEvent> icon = std::make_shared<MailTemporaryEvent>();
    return icon;
}

std::shared_ptr<engine::render::Sprite> SmallSystems::MailTemporaryEvent::icon() const {
    const GlobalContent* content = GlobalContent::Loaded();
    if (content == nullptr || !content->mailIcon) return nullptr;
    // The getter cannot wait, so it takes the sprite only if the load has already finished. An
    // unfinished or failed load gives null and never reaches GetResult.
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(content->mailIcon->assetGuid).Load(true);
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

void SmallSystems::MailTemporaryEvent::Click() {
    // The icon outlives individual systems, so the instance is looked up at the tap, and without
    // one the tap does nothing. The collection runs on unawaited, its task handed to Eat.
    if (SmallSystems* system = SmallSystems::Instance()) AwaitableExtensions::Eat(system->ClickCollectGift());
}

// ---- The start-up pass ----

SmallSystems::SmallSystems() : alive_(std::make_shared<bool>(true)) {
    // The craft screens' memory lasts one initialisation.
    lastOpenedRecipes().clear();
}

// Repeats what Dispose does to the flag, so pending work also sees the system as gone when it is
// destroyed without Dispose.
SmallSystems::~SmallSystems() { *alive_ = false; }

std::unordered_map<SceneId, std::int32_t>& SmallSystems::lastOpenedRecipes() { return HomeServices::Current().lastOpenedRecipes; }

void SmallSystems::Init() {
    const korv::Profile* profile = korv::Profile::current();
    // The loading screen of the next run shows this player's id.
    if (profile != nullptr) {
        CachedUserId() = profile->id();
        ChineseRequirements::Preferences().SetString(std::string(UserIdCacheKey), CachedUserId());
    }
    if (profile != nullptr && Status::InstanceReadonly().CanClaimUpdateRewards(korv::BuildVersion::Parameters().build)) {
        AutoScreens::ShowLater(std::make_shared<ClaimUpdateRewards>());
    }
    if (profile != nullptr) {
        QueueCharactersToMeet();
        if (modules::Relations::InstanceReadonly().partyWithCharacter) AutoScreens::ShowLater(std::make_shared<CompletePendingParty>());
    }

    // Both timers must exist before the subscriptions below: the scheduling methods skip a missing
    // timer, so a callback arriving earlier would lose its wait. The lambdas may hold a bare this
    // because the timers never outlive the instance.
    nextGiftTimer = std::make_unique<Timer>(Action([this] { CreateAvailibleGiftIcon(); }));
    nextDailyGiftTimer = std::make_unique<Timer>(Action([this] { StartDailyBonusCheck(); }));

    if (profile != nullptr) subscriptions_.push_back(modules::Relations::Changed([this] { ScheduleNextTemporaryEvent(); }));
    if (WorldController* world = WorldController::Instance()) {
        world->AddSceneChanged(Delegate<GameScene*>::Of<&SmallSystems::SceneChanged>(this));
    }
    if (profile != nullptr) {
        subscriptions_.push_back(modules::DailyBonus::Changed([this] { StartDailyBonusCheck(); }));
        subscriptions_.push_back(SDebug::Changed([this] { OnSDebugChanged(); }));
    }

    CheckSubscriptionState();
    CheckNewVersion();

    InitPlayServices();
    InitQuality();
    AutoProcessMailbox();
    CheckLogIn();

    // Looks at the bonus as it stands at login, without waiting for a module change or the timer.
    StartDailyBonusCheck();
    AwaitNewPlayerExperienceEnd();

    System<SmallSystems>::Init();
}

// The flag drops first, so a coroutine that resumes later leaves the members alone. Subscriptions
// go before the timers, so no module change can ask for a new wait during the teardown.
void SmallSystems::Dispose() {
    *alive_ = false;
    subscriptions_.clear();
    if (WorldController* world = WorldController::Instance()) {
        // The delegate has to name the same method and object as the one added in Init, since no
        // subscription handle is kept for it.
        world->RemoveSceneChanged(Delegate<GameScene*>::Of<&SmallSystems::SceneChanged>(this));
    }
    nextGiftTimer.reset();
    nextDailyGiftTimer.reset();
}

void SmallSystems::QueueCharactersToMeet() {
    const modules::Relations& relations = modules::Relations::InstanceReadonly();
    for (const std::shared_ptr<configs::CharacterRelationsData>& character : configs::GameData::All<configs::CharacterRelationsData>()) {
        if (!character) continue;
        const configs::CharacterRelation* record = relations.Find(*character);
        // A character counts as unmet with no relation record or with a total level of 0; a record
        // at level 2, for example, is skipped.
        if (record != nullptr && record->totalLevel != 0) continue;
        // Each unmet character gets its own awaiter. The node callback captures only this shared
        // pointer and not the system, so it does not depend on this instance staying alive.
        auto awaiter = std::make_shared<MeetCharacterAwaiter>();
        awaiter->character = character;
        const configs::ExpeditionNode* node = character->GetPrerequisiteToStartRelations();
        if (SharedUtils::IsCompleted(node)) {
            AutoScreens::ShowLater(awaiter);
        } else if (ExpeditionSystem* expeditions = ExpeditionSystem::Instance()) {
            // Queued the moment the node completes, while the game runs.
            expeditions->AwaitExpeditionNode(*node, [awaiter] { awaiter->Activate(); });
        }
    }
}

void SmallSystems::CheckSubscriptionState() {
    const std::shared_ptr<Connection> connection = Connection::Instance();
    if (!connection || !connection->lastAuthResponse || korv::Profile::current() == nullptr) return;
    // The login answer carries the earlier state and the payments module the present one; only a
    // difference between the two is reported.
    const auto previous = connection->lastAuthResponse->prevSubState;
    const auto current = static_cast<quarnel::billing::SubscriptionStatus>(modules::Payments::InstanceReadonly().subscriptionState);
    if (previous != current) RetentionServices::Current().showSubscriptionStateChange(current, previous);
}

void SmallSystems::CheckNewVersion() {
    const std::shared_ptr<Connection> connection = Connection::Instance();
    // With no connection or no login answer the minimum becomes 0, which the next test treats as
    // no minimum at all.
    const std::int32_t softMin = connection && connection->lastAuthResponse ? connection->lastAuthResponse->softMinVersion : 0;
    if (softMin < 1) {
        hasNewVersion = false;
        return;
    }
    const std::int32_t version = korv::BuildVersion::StringVersionToProfileVersion(korv::BuildVersion::Parameters().version);
    // The comparison is strict: with a soft minimum of 125, version 124 sets the flag and version
    // 125 does not.
    hasNewVersion = version < softMin;
    if (!hasNewVersion) return;
    const korv::Timestamp lastShown = LastScreenOpenTimer::Get(kSmallSystemsNewVersionKey);
    // The rest period holds back only the popup, not the flag. If the notice last opened at 08:00,
    // a start at 19:00 queues nothing although hasNewVersion is true, and a start at 21:00 queues
    // it again.
    if ((lastShown + korv::Duration::Hours(kSmallSystemsNewVersionRestHours)).Passed()) {
        AutoScreens::ShowLater(std::make_shared<ShowNewVersion>());
    }
}

void SmallSystems::AwaitNewPlayerExperienceEnd() {
    if (korv::Profile::current() == nullptr) return;
    const modules::Scenes& scenes = modules::Scenes::InstanceReadonly();
    // An experience marked infinite gets no wait, and neither does a profile whose experience is
    // not active.
    if (!scenes.npeActive || (scenes.currentNpe && scenes.currentNpe->infinite)) return;
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (configs::NewPlayerExperienceGlobalConfig::Instance() == nullptr || callbacks == nullptr) return;
    const std::shared_ptr<bool> alive = alive_;
    // The callback is held outside this system and may fire after it is gone, so it captures the
    // flag instead of this.
    callbacks->WaitForPrerequisite(std::make_shared<SmallSystemsNpeEnd>(), [alive] {
        if (*alive) AutoScreens::ShowLater(std::make_shared<ExitNpeMode>());
    });
}

// ---- The gift icon ----

void SmallSystems::ScheduleNextTemporaryEvent() {
    if (korv::Profile::current() == nullptr) return;
    const korv::Timestamp next = modules::Relations::InstanceReadonly().GetNextGiftTime();
    // With the next gift at 14:00, a call at 15:00 lists the icon at once, while a call at 13:00
    // removes it and sets the timer, which lists it at 14:00.
    if (next != korv::Timestamp::Never && next.Passed()) {
        CreateAvailibleGiftIcon();
        return;
    }
    TemporaryEventSystem::Current().Remove(giftMailAvailible());
    if (nextGiftTimer) nextGiftTimer->Reschedule(next);
}

void SmallSystems::CreateAvailibleGiftIcon() { TemporaryEventSystem::Current().Add(giftMailAvailible()); }

korv::Task<void> SmallSystems::ClickCollectGift() {
    // Copied before the first suspension, because the members may no longer exist when the request
    // is answered.
    const std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    // The destructor unlocks the screen on every way out: the early return, an exception from the
    // request or the normal end. Without it a failed request would leave the screen locked.
    struct Release {
        std::shared_ptr<LockInstance>& lock;
        ~Release() {
            if (lock) lock->Dispose();
        }
    } release{lock};
    auto request = std::make_shared<modules::Relations::CollectCharacterGift>();
    const std::shared_ptr<modules::Relations::CharacterGiftResponse> response = co_await *request;
    if (!response) co_return;
    const std::vector<configs::ItemStack>& rewards = response->rewards;
    // The first reward supplies the icon; an empty list falls back to a default item stack, so
    // front() is never called on an empty vector.
    const std::shared_ptr<Icon> icon = ItemStackExtensions::GetIcon(rewards.empty() ? configs::ItemStack() : rewards.front());
    CharacterGiftScreen::Show(response->character,
                              korv::localization::LStringPtr(korv::localization::LStringPtr(), &CharacterGiftScreen::Gift), icon,
                              rewards);
    // Uses only process-wide objects, so the collected gift's icon goes even if the system has
    // been replaced meanwhile. It precedes the rescheduling, which may list the icon again
    // straight away if another gift is due.
    TemporaryEventSystem::Current().Remove(giftMailAvailible());
    if (*alive) ScheduleNextTemporaryEvent();
}

// ---- The daily bonus ----

void SmallSystems::StartDailyBonusCheck() { AwaitableExtensions::Eat(CheckDailyBonus()); }

korv::Task<void> SmallSystems::CheckDailyBonus() {
    if (checkingDailyBonus_ || korv::Profile::current() == nullptr) co_return;
    const std::shared_ptr<configs::DailyBonusData> data = configs::DailyBonusData::Instance();
    // An unmet prerequisite ends the check without setting a timer, so the next attempt comes from
    // a later trigger such as a bonus change.
    if (!data || !data->prerequisite().met()) co_return;
    const modules::DailyBonus& bonus = modules::DailyBonus::InstanceReadonly();
    if (!bonus.canTakeReward()) {
        // When this timer expires it starts the whole check again, so the prerequisite and reward
        // state are tested anew. The timer is null once Dispose has run.
        if (nextDailyGiftTimer) nextDailyGiftTimer->Schedule(bonus.nextRewardTime());
        co_return;
    }
    if (bonus.resetRewards()) {
        // A check arriving while the renewal is answered is dropped: the renewal's own change
        // checks again.
        checkingDailyBonus_ = true;
        // Lives only to the end of this block, so checks are let in again before the screen is
        // queued, and also when the request throws.
        const SmallSystemsDailyBonusGuard guard{alive_, &checkingDailyBonus_};
        auto request = std::make_shared<modules::DailyBonus::ResetRewards>();
        co_await *request;
        // Reads the flag through the guard's own copy, because the system, and alive_ with it, may
        // be gone after the wait.
        if (!*guard.alive) co_return;
    }
    // Reached both directly, when the series needs no renewal, and after a renewal.
    AutoScreens::ShowLater(DailyBonusScreen::DailyBonusScreenShower::Instance());
}

void RegisterSmallSystemsTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<SmallSystems>(registrar, "SmallSystems", "tamrows::client::SmallSystems")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&SmallSystems::KeyClass));
    // The popups' keys need this separate call, as KeyClass describes only the two news
    // collections.
    SmallSystems::RegisterPopupKeys(registrar);
}

}  // namespace tamrows::client
