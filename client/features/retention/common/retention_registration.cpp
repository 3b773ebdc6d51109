/*
 * Connects the retention screens to the rest of the client in three stages. RegisterRetentionTypes
 * binds the names used in scenes to component classes and click methods, and through
 * RegisterRetentionLibrary it also puts the reflection callback in place. That callback,
 * RegisterRetentionReflection, later tells the type registrar about static text keys and systems.
 * InstallRetentionServices assigns callbacks into slots owned by other parts of the client, such
 * as home, tutorials, expeditions and world objects, so those can open retention screens without
 * including their headers.
 */
#include "client/features/retention/common/retention_registration.h"

#include <memory>
#include <utility>
#include <vector>

#include "client/account/account_services.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/retention/bonuses/comeback_bonus_screens.h"
#include "client/features/retention/chores/small_systems.h"
#include "client/features/retention/bonuses/gifts_for_online_screen.h"
#include "client/features/retention/bonuses/online_bonus_system.h"
#include "client/features/retention/daily/daily_bonus_item.h"
#include "client/features/retention/daily/daily_bonus_screen.h"
#include "client/features/tutorials/tutorial_services.h"
#include "client/kernel/server_push_notification_handler.h"
#include "client/features/retention/bonuses/partner_offer_screen.h"
#include "client/features/retention/chores/small_systems.h"
#include "client/features/retention/bonuses/return_bonus_system.h"
#include "client/features/retention/daily/daily_quest_new_screen.h"
#include "client/features/retention/daily/daily_quest_system.h"
#include "client/features/retention/party/canvas_line_view.h"
#include "client/features/retention/party/party_minigame_dot.h"
#include "client/features/retention/party/party_reward_tooltip.h"
#include "client/features/retention/party/party_screen.h"
#include "client/features/retention/prompts/join_page_screen.h"
#include "client/features/retention/prompts/rate_us.h"
#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/features/retention/prompts/rating_screen.h"
#include "client/features/retention/relations/character_gift_screen.h"
#include "client/features/retention/relations/party_result_screen.h"
#include "client/features/retention/relations/relations_services.h"
#include "client/features/retention/relations/upgrade_relations_level_screen.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// Handed to the reflection start-up as a callback by RegisterRetentionLibrary. Each KeyClass goes
// in as a function pointer, not as a finished table. The first string need not equal the C++ class
// name: LeaderboardElement, for instance, is entered as GameEventLeaderboardElement, so a rename
// in C++ must leave these strings alone.
void RegisterRetentionReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<CharacterGiftScreen>("CharacterGiftScreen", "tamrows::client::CharacterGiftScreen")
        .StaticKeys(StaticLocalization::PassOver(&CharacterGiftScreen::KeyClass));
    // The party screen's keys hold the party result screen's titles as well.
    registrar.Type<PartyScreen>("PartyScreen", "tamrows::client::PartyScreen")
        .StaticKeys(StaticLocalization::PassOver(&PartyScreen::KeyClass));
    registrar.Type<UpgradeRelationsLevelScreen>("UpgradeRelationsLevelScreen", "tamrows::client::UpgradeRelationsLevelScreen")
        .StaticKeys(StaticLocalization::PassOver(&UpgradeRelationsLevelScreen::KeyClass));
    // The relations screens list their own types behind this call, as the online bonus, small
    // systems, daily quests and return bonus do below. A new type in one of those groups belongs
    // in its own function.
    RegisterRelationsScreenReflection(registrar);
    RegisterOnlineBonusSystemTypes(registrar);
    registrar.Type<DailyBonusScreen>("DailyBonusScreen", "tamrows::client::DailyBonusScreen")
        .StaticKeys(StaticLocalization::PassOver(&DailyBonusScreen::KeyClass));
    registrar.Type<DailyBonusItem>("DailyBonusItem", "tamrows::client::DailyBonusItem")
        .StaticKeys(StaticLocalization::PassOver(&DailyBonusItem::KeyClass));
    RegisterSmallSystemsTypes(registrar);
    RegisterDailyQuestSystemTypes(registrar);
    // The rating rows' reward tooltip title; the rate-us decision on every initialisation.
    registrar.Type<LeaderboardElement>("GameEventLeaderboardElement", "tamrows::client::LeaderboardElement")
        .StaticKeys(StaticLocalization::PassOver(&LeaderboardElement::KeyClass));
    RegisterSystem<RateUsSystem>(registrar, "RateUsSystem", "tamrows::client::RateUsSystem");
    RegisterReturnBonusSystemTypes(registrar);
    registrar.Type<PartnerOfferScreen>("PartnerOfferScreen", "tamrows::client::PartnerOfferScreen")
        .StaticKeys(StaticLocalization::PassOver(&PartnerOfferScreen::KeyClass));
}

// The partner object's step: the return bonus system's advance of the campaign, when it runs.
korv::Task<void> RetentionProceedReturnBonus(std::shared_ptr<configs::YandexPromoReturnBonusData> campaign) {
    // The campaign is taken by value so that the coroutine's frame holds its own shared pointer
    // while TryProceedBonus is awaited. Without a running system the task just completes, and the
    // result of the advance is dropped either way.
    if (ReturnBonusSystem* system = ReturnBonusSystem::Instance()) (void)co_await system->TryProceedBonus(std::move(campaign));
}

}  // namespace

// The strings are the contract with scene data: a component or method is found by its text here,
// whatever the C++ name is. Changing a string breaks the scenes that use it, while renaming a
// class or method needs a change on the C++ side alone. A method is registered against one
// component class, so two classes may share a method name.
void RegisterRetentionTypes(engine::content::ContentTypes& types) {
    types.Component<PartyScreen>("PartyScreen");
    types.Invokable<PartyScreen>("DisplayRewards", &PartyScreen::DisplayRewards);
    types.Component<PartyMinigameDot>("PartyMinigameDot");
    types.Component<CanvasLineView>("CanvasLineView");
    types.Component<PartyRewardTooltip>("PartyRewardTooltip");
    types.Component<CharacterGiftScreen>("CharacterGiftScreen");
    types.Component<PartyResultScreen>("PartyResultScreen");
    types.Component<UpgradeRelationsLevelScreen>("UpgradeRelationsLevelScreen");
    RegisterRelationsScreenTypes(types);
    // Content registration brings the reflection registration with it, so a caller of this
    // function need not make the second call. Calling both is harmless because the library
    // registers itself once.
    RegisterRetentionLibrary();
    types.Component<GiftsForOnlineScreen>("GiftsForOnlineScreen");
    types.Invokable<GiftsForOnlineScreen>("OnHelpClick", &GiftsForOnlineScreen::OnHelpClick);
    types.Invokable<GiftsForOnlineScreen>("OnCloseClick", &GiftsForOnlineScreen::OnCloseClick);
    types.Component<OnlineBonusItemView>("OnlineBonusItemView");
    types.Component<DailyBonusScreen>("DailyBonusScreen");
    types.Component<DailyBonusItem>("DailyBonusItem");
    types.Component<DailyQuestNewScreen>("DailyQuestNewScreen");
    types.Component<DailyQuestExerciseRender>("DailyQuestExerciseRender");
    types.Component<DailyQuestTooltip>("DailyQuestTooltip");
    types.Component<RatingScreen>("RatingScreen");
    types.Invokable<RatingScreen>("OnHelpClick", &RatingScreen::OnHelpClick);
    // The scene name and the method differ here: MoveToEvent runs OnGoToEventClick.
    types.Invokable<RatingScreen>("MoveToEvent", &RatingScreen::OnGoToEventClick);
    // The scene name LeaderboardElement means the regular row class, not the C++ class
    // LeaderboardElement that the reflection callback registers for its keys.
    types.Component<RegularLeaderboardElement>("LeaderboardElement");
    // Both row classes register ShowRewards separately, since the entry belongs to the component
    // type named in the template argument.
    types.Invokable<RegularLeaderboardElement, void>("ShowRewards", &RegularLeaderboardElement::ShowRewards);
    types.Component<PlayerLeaderboardElement>("PlayerLeaderboardElement");
    types.Invokable<PlayerLeaderboardElement, void>("ShowRewards", &PlayerLeaderboardElement::ShowRewards);
    types.Component<RatingHudIcon>("RatingHudIcon");
    types.Component<RateUsScreen>("RateUsScreen");
    types.Invokable<RateUsScreen>("On5StarButtonClick", &RateUsScreen::On5StarButtonClick);
    types.Invokable<RateUsScreen>("On1StarButtonClick", &RateUsScreen::On1StarButtonClick);
    types.Invokable<RateUsScreen>("OnTellUsButtonClick", &RateUsScreen::OnTellUsButtonClick);
    types.Invokable<RateUsScreen>("Later", &RateUsScreen::Later);
    types.Component<JoinPageScreen>("JoinPageScreen");
    types.Invokable<JoinPageScreen>("JoinButtonOnClick", &JoinPageScreen::JoinButtonOnClick);
    types.Component<ComebackBonusScreen>("ComebackBonusScreen");
    types.Component<ComeBackTomorrowScreen>("ComeBackTomorrowScreen");
    types.Component<PartnerOfferScreen>("PartnerOfferScreen");
    types.Invokable<PartnerOfferScreen>("OnGotoUrlClicked", &PartnerOfferScreen::OnGotoUrlClicked);
    // Another pair of differing names: the scene's OnApplyPromocodeClicked runs ApplyPromocode.
    types.Invokable<PartnerOfferScreen>("OnApplyPromocodeClicked", &PartnerOfferScreen::ApplyPromocode);
    types.Invokable<PartnerOfferScreen>("OnHintClicked", &PartnerOfferScreen::OnHintClicked);
    types.Invokable<PartnerOfferScreen>("OnHelpClicked", &PartnerOfferScreen::OnHelpClicked);
    types.Invokable<PartnerOfferScreen>("OnCloseRequested", &PartnerOfferScreen::OnCloseRequested);
}

void RegisterRetentionLibrary() {
    // A function-local static is initialised on the first pass alone, even with several threads,
    // so repeated calls do not register the library twice. The two names in braces are the
    // libraries this one depends on.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Retention", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterRetentionReflection);
        // The value carries no result; it gives the static something to hold, so that the lambda
        // runs as its initialiser.
        return true;
    }();
    (void)registered;
}

// Each assignment replaces what the slot held before. The lambdas capture nothing and look up
// systems and screens when they are called, so they stay usable after a system is disposed and
// made anew. Keep it that way: a captured system pointer would outlive its system.
void InstallRetentionServices() {
    // A pushed mail notice refreshes the mailbox and settles what the client settles itself.
    ServerPushSeams::Current().refreshMail = [] { return SmallSystems::RefreshMail(); };
    // The mailbox's tap: the giving character's gift screen with the gift's own title.
    WorldObjectServices::Current().showCharacterGiftScreen = [](const std::shared_ptr<configs::CharacterRelationsData>& character,
                                                               const std::shared_ptr<Icon>& icon,
                                                               const std::vector<configs::ItemStack>& rewards) {
        // The title pairs an empty owner with the address of the static Gift key. The resulting
        // pointer refers to the key without owning it, so nothing tries to delete a static object
        // when the screen lets go.
        CharacterGiftScreen::Show(character,
                                  korv::localization::LStringPtr(korv::localization::LStringPtr(), &CharacterGiftScreen::Gift), icon,
                                  rewards);
    };
    // A settled party opens its result screen, which takes the reservation of the awarded stacks.
    PartyScreen::ShowResult() = [](PartyScreen::FinishedParty finished) {
        // The finished party arrives by value, so its character and reserved rewards are moved on,
        // first into the parameters and then into Show, while result and score are plainly copied.
        // Do not read the moved members of finished after this point.
        PartyResultScreen::Parameters parameters;
        parameters.character = std::move(finished.character);
        parameters.result = finished.result;
        parameters.score = finished.score;
        parameters.rewards = std::move(finished.rewards);
        (void)PartyResultScreen::Show(std::move(parameters));
    };
    InstallRelationsScreenServices();
    // The online bonus's HUD icon opens the gifts screen of its run.
    OnlineBonusSystem::showGiftsForOnlineScreen = [](const configs::OnlineBonusStartup& startup) {
        // Returns the close task, so whoever awaits the slot continues after the player has closed
        // the screen, not when it appears.
        return GiftsForOnlineScreen::Show(startup).CloseTask();
    };
    // The news tab's own news item while a newer client is out.
    AccountServices::Current().newVersionNews = [] {
        const SmallSystems* system = SmallSystems::Instance();
        // Both conditions are checked on each call, so the item appears once the version check has
        // set the flag. An empty optional means there is no such news, which also covers the time
        // when no SmallSystems exists.
        if (system == nullptr || !system->hasNewVersion) return std::optional<configs::ClientNews>();
        return std::optional<configs::ClientNews>(SmallSystems::CreateFakeNews(FakeNewsType::NewVersion));
    };
    // The daily-bonus tutorial opens the daily bonus screen and waits for it on top.
    TutorialServices::Current().showDailyBonusScreen = [] {
        (void)DailyBonusScreen::Show();
        // Reports true as soon as the show has been requested, whatever comes of it; the screen's
        // handle is dropped, so waiting is left to the caller.
        return true;
    };
    // The HUD's daily-quest button opens the daily quests.
    HomeServices::Current().showDailyQuests = [] { AwaitableExtensions::Eat(DailyQuestSystem::ShowQuestsScreen()); };
    // The expedition's rate-us node opens the prompt; its social-bonus node the join-our-page screen.
    ExpeditionServices::Current().showRateUsScreen = [] { return RateUsScreen::Show().CloseTask(); };
    // This lambda is itself a coroutine, and its reward parameter is a reference that the frame
    // does not copy. It is read for the call to Show, before the first await can suspend; code
    // added after that await must not use it. A capture would be just as risky, because it would
    // live in the lambda object and not in the frame.
    ExpeditionServices::Current().showJoinPageScreen = [](const configs::ItemStack& reward) -> korv::Task<bool> {
        JoinPageScreen* screen = co_await JoinPageScreen::Show(reward).ShowTask();
        // The show can yield no screen, and then the answer is false, the same type of result the
        // caller gets from a shown one.
        if (screen == nullptr) co_return false;
        // Awaiting the screen itself gives the bool that becomes the node's answer.
        co_return co_await *screen;
    };
    // The come-back-tomorrow gift's and the partner promotion's world objects: their windows and
    // the partner campaign's advance after a step's intro.
    WorldObjectServices& services = WorldObjectServices::Current();
    // Each window has a pair of slots: one asks whether it is on top now, the other shows it when
    // the way is free.
    services.comeBackTomorrowScreenOnTop = [] { return ComeBackTomorrowScreen::OnTop(); };
    services.showComeBackTomorrowScreen = [] { return ComeBackTomorrowScreen::ShowWhenFree(); };
    services.partnerOfferScreenOnTop = [] { return PartnerOfferScreen::OnTop(); };
    services.showPartnerOfferScreen = [] { return PartnerOfferScreen::ShowWhenFree(); };
    // A plain forwarder, not a coroutine: the reference is copied into the by-value parameter of
    // RetentionProceedReturnBonus before any suspension.
    services.proceedReturnBonus = [](const std::shared_ptr<configs::YandexPromoReturnBonusData>& campaign) {
        return RetentionProceedReturnBonus(campaign);
    };
    // The expedition collections' registry behind the HUD's collection button.
    SmallSystems::InstallCollectionServices();
}

}  // namespace tamrows::client
