/*
 * Defines the closed set of reasons for a resource change as static objects, each holding its own
 * member name as text, and lists their addresses in one vector. TransactionInfo carries a pointer
 * to one of these objects and compares it by address, not by text. The objects are built in the
 * order written here, while the vector is built on the first call for it. Definitions and vector
 * follow the order of the class declaration; the compiler checks neither that order nor that the
 * vector is complete.
 */
#include "shared/economy/transaction_source.h"

namespace tamrows {

// First in the set, at index 0 of the vector. TransactionInfo uses its address as the default
// source and in place of a null one. Taking the address is fine even before this object is built,
// but reading its name is not, so initialisers of static objects in other files must not depend on
// the name.
const TransactionSource TransactionSource::Unknown{"Unknown"};
// The private constructor can be called here because the initialiser of a static member counts as
// class scope. A new source takes three edits: a declaration in the class, a definition like this
// one and an entry in the vector. Using a source that lacks its definition fails at link time, but
// a missing vector entry compiles and just leaves the source out of the list.
const TransactionSource TransactionSource::PlayerCreation{"PlayerCreation"};
// Three names end in LevelUp: this one, CharacterLevelUp and FameLevelUp. A search for that text
// inside a name matches all three, so compare pointers or whole names.
const TransactionSource TransactionSource::LevelUp{"LevelUp"};
const TransactionSource TransactionSource::PlaceOnMap{"PlaceOnMap"};
const TransactionSource TransactionSource::Cheat{"Cheat"};
const TransactionSource TransactionSource::Quest{"Quest"};
const TransactionSource TransactionSource::Recipe{"Recipe"};
const TransactionSource TransactionSource::Speedup{"Speedup"};
const TransactionSource TransactionSource::UpgradeQueue{"UpgradeQueue"};
const TransactionSource TransactionSource::OrderBoard{"OrderBoard"};
const TransactionSource TransactionSource::Chest{"Chest"};
// A separate object from Buy on the next line, so a pointer test against one never matches the
// other.
const TransactionSource TransactionSource::BuyForCash{"BuyForCash"};
const TransactionSource TransactionSource::Buy{"Buy"};
const TransactionSource TransactionSource::Sell{"Sell"};
const TransactionSource TransactionSource::ResetAnimal{"ResetAnimal"};
// A source's place in this list is also its place in the vector: this is the sixteenth definition,
// so it sits at index 15.
const TransactionSource TransactionSource::RealMoneyPurchase{"RealMoneyPurchase"};
const TransactionSource TransactionSource::WebTokenPurchase{"WebTokenPurchase"};
const TransactionSource TransactionSource::AdminIAPAward{"AdminIAPAward"};
const TransactionSource TransactionSource::FeedAnimal{"FeedAnimal"};
// ClearObstacleDynamite and ClearObstacleBonus are objects of their own, so a check for this
// source does not cover them.
const TransactionSource TransactionSource::ClearObstacle{"ClearObstacle"};
// Sources whose names start with Expedition are spread over the list, and the class has no
// grouping field. Code that wants all of them has to name each one.
const TransactionSource TransactionSource::ExpeditionCraft{"ExpeditionCraft"};
const TransactionSource TransactionSource::Expedition{"Expedition"};
const TransactionSource TransactionSource::ClearObstacleDynamite{"ClearObstacleDynamite"};
const TransactionSource TransactionSource::DailyQuestExercise{"DailyQuestExercise"};
const TransactionSource TransactionSource::DailyQuestSprint{"DailyQuestSprint"};
const TransactionSource TransactionSource::ExpeditionGate{"ExpeditionGate"};
const TransactionSource TransactionSource::PartyCompleted{"PartyCompleted"};
const TransactionSource TransactionSource::ExpeditionChest{"ExpeditionChest"};
const TransactionSource TransactionSource::CharacterGift{"CharacterGift"};
const TransactionSource TransactionSource::FuelProduction{"FuelProduction"};
const TransactionSource TransactionSource::ExpeditionMisc{"ExpeditionMisc"};
const TransactionSource TransactionSource::MansionRestoration{"MansionRestoration"};
const TransactionSource TransactionSource::LaborPurchase{"LaborPurchase"};
const TransactionSource TransactionSource::ChargedDecor{"ChargedDecor"};
const TransactionSource TransactionSource::CharacterLevelUp{"CharacterLevelUp"};
const TransactionSource TransactionSource::GameEvent{"GameEvent"};
const TransactionSource TransactionSource::DailyBonusWeek{"DailyBonusWeek"};
const TransactionSource TransactionSource::DailyBonusMonth{"DailyBonusMonth"};
const TransactionSource TransactionSource::AdminAward{"AdminAward"};
const TransactionSource TransactionSource::UpdateRewards{"UpdateRewards"};
// Compensation has three sources: this one, ExternalCompensation on the next line and
// AdminCompensation further down. Handling one does not cover the other two.
const TransactionSource TransactionSource::InGameCompensation{"InGameCompensation"};
const TransactionSource TransactionSource::ExternalCompensation{"ExternalCompensation"};
const TransactionSource TransactionSource::PowerStationUpgrade{"PowerStationUpgrade"};
const TransactionSource TransactionSource::Tutorial{"Tutorial"};
const TransactionSource TransactionSource::Plane{"Plane"};
const TransactionSource TransactionSource::FameLevelUp{"FameLevelUp"};
const TransactionSource TransactionSource::ExchangeCollection{"ExchangeCollection"};
const TransactionSource TransactionSource::ExpeditionConversion{"ExpeditionConversion"};
const TransactionSource TransactionSource::ExpeditionTaskAction{"ExpeditionTaskAction"};
const TransactionSource TransactionSource::AdminCompensation{"AdminCompensation"};
const TransactionSource TransactionSource::FirstPurchaseReward{"FirstPurchaseReward"};
// Free and paid passes are told apart by the source itself, as the object holds nothing but its
// name. The same split is repeated by the GameEventBattlePass and SeasonPass pairs below.
const TransactionSource TransactionSource::BattlePassFree{"BattlePassFree"};
const TransactionSource TransactionSource::BattlePassPaid{"BattlePassPaid"};
const TransactionSource TransactionSource::BattlePassTicket{"BattlePassTicket"};
const TransactionSource TransactionSource::GameEventLeaderboard{"GameEventLeaderboard"};
const TransactionSource TransactionSource::Advertisement{"Advertisement"};
const TransactionSource TransactionSource::Research{"Research"};
const TransactionSource TransactionSource::ExpeditionRouletteChest{"ExpeditionRouletteChest"};
const TransactionSource TransactionSource::Passport{"Passport"};
const TransactionSource TransactionSource::MapTapReward{"MapTapReward"};
const TransactionSource TransactionSource::FriendInvite{"FriendInvite"};
const TransactionSource TransactionSource::NewsReward{"NewsReward"};
// Ends with the same text as BattlePassFree but is another object, at index 62 against 51.
const TransactionSource TransactionSource::GameEventBattlePassFree{"GameEventBattlePassFree"};
const TransactionSource TransactionSource::GameEventBattlePassPaid{"GameEventBattlePassPaid"};
const TransactionSource TransactionSource::Tileable{"Tileable"};
const TransactionSource TransactionSource::PurchaseExpansion{"PurchaseExpansion"};
const TransactionSource TransactionSource::PromoCodeReward{"PromoCodeReward"};
const TransactionSource TransactionSource::EventDig{"EventDig"};
// This source and the next two share a prefix, so a prefix test on the name matches three sources
// where a pointer test matches one.
const TransactionSource TransactionSource::InfiniteLuck{"InfiniteLuck"};
const TransactionSource TransactionSource::InfiniteLuckSkipFail{"InfiniteLuckSkipFail"};
const TransactionSource TransactionSource::InfiniteLuckStartGame{"InfiniteLuckStartGame"};
const TransactionSource TransactionSource::AnyPurchaseOffer{"AnyPurchaseOffer"};
// Spelled with a small b, while ComeBackTomorrowGift has a capital one. String comparison is
// case-sensitive, so a search for "Comeback" finds this name and misses the other.
const TransactionSource TransactionSource::ComebackBonus{"ComebackBonus"};
const TransactionSource TransactionSource::DecorOffer{"DecorOffer"};
const TransactionSource TransactionSource::TamrowerBonusGift{"TamrowerBonusGift"};
const TransactionSource TransactionSource::TamrowerBonusStep{"TamrowerBonusStep"};
const TransactionSource TransactionSource::TamrowerBonusPayment{"TamrowerBonusPayment"};
const TransactionSource TransactionSource::TamrowerBonusChapter{"TamrowerBonusChapter"};
const TransactionSource TransactionSource::ClothesCraft{"ClothesCraft"};
const TransactionSource TransactionSource::ClothesShop{"ClothesShop"};
const TransactionSource TransactionSource::ClothesCollection{"ClothesCollection"};
const TransactionSource TransactionSource::Trader{"Trader"};
const TransactionSource TransactionSource::EnergyAwardOffer{"EnergyAwardOffer"};
const TransactionSource TransactionSource::MinigameAward{"MinigameAward"};
const TransactionSource TransactionSource::OneTimeAward{"OneTimeAward"};
const TransactionSource TransactionSource::OfferWall{"OfferWall"};
const TransactionSource TransactionSource::RacoonShopOffer{"RacoonShopOffer"};
const TransactionSource TransactionSource::FreePartOfOffers{"FreePartOfOffers"};
const TransactionSource TransactionSource::NotificationReward{"NotificationReward"};
const TransactionSource TransactionSource::ClearObstacleBonus{"ClearObstacleBonus"};
const TransactionSource TransactionSource::ComeBackTomorrowGift{"ComeBackTomorrowGift"};
const TransactionSource TransactionSource::ReturnBonusGift{"ReturnBonusGift"};
const TransactionSource TransactionSource::MountainOfGifts{"MountainOfGifts"};
const TransactionSource TransactionSource::OnlineBonus{"OnlineBonus"};
const TransactionSource TransactionSource::RespawnableClear{"RespawnableClear"};
const TransactionSource TransactionSource::EnergyGenerator{"EnergyGenerator"};
const TransactionSource TransactionSource::YandexPromoGift{"YandexPromoGift"};
const TransactionSource TransactionSource::XsollaWebPayment{"XsollaWebPayment"};
const TransactionSource TransactionSource::XsollaWebGift{"XsollaWebGift"};
const TransactionSource TransactionSource::LabOffer{"LabOffer"};
const TransactionSource TransactionSource::NewPlayerExperience{"NewPlayerExperience"};
const TransactionSource TransactionSource::PinataEvent{"PinataEvent"};
const TransactionSource TransactionSource::SeasonPassFree{"SeasonPassFree"};
const TransactionSource TransactionSource::SeasonPassPaid{"SeasonPassPaid"};
const TransactionSource TransactionSource::SeasonPassQuest{"SeasonPassQuest"};
const TransactionSource TransactionSource::EnergyMarathon{"EnergyMarathon"};
const TransactionSource TransactionSource::Migration{"Migration"};
const TransactionSource TransactionSource::StampCard{"StampCard"};
const TransactionSource TransactionSource::UpgradeBuilding{"UpgradeBuilding"};
const TransactionSource TransactionSource::OfferConversion{"OfferConversion"};
const TransactionSource TransactionSource::LuckDiceOffer{"LuckDiceOffer"};
// A prefix test for "DailyBonus" finds DailyBonusWeek and DailyBonusMonth but not this name, which
// starts differently.
const TransactionSource TransactionSource::StarterDailyBonus{"StarterDailyBonus"};
// Last in the set, at index 112. Adding a source after it keeps the index of every existing one;
// inserting one earlier shifts all that follow.
const TransactionSource TransactionSource::RewardRushOffer{"RewardRushOffer"};

// The language lets one thread build the vector while others wait, so concurrent first calls are
// fine. Only addresses are taken, so it can be built even before the objects above are
// constructed, though their names may be read only afterwards. The entries are borrowed pointers
// to static objects: none is null and none may be deleted.
const std::vector<const TransactionSource*>& TransactionSource::All() {
    // Built on first use, so the order never depends on the initialisation order of other files.
    static const std::vector<const TransactionSource*> all = {
        &Unknown,
        &PlayerCreation,
        &LevelUp,
        &PlaceOnMap,
        &Cheat,
        &Quest,
        &Recipe,
        &Speedup,
        &UpgradeQueue,
        &OrderBoard,
        &Chest,
        &BuyForCash,
        &Buy,
        &Sell,
        &ResetAnimal,
        &RealMoneyPurchase,
        &WebTokenPurchase,
        &AdminIAPAward,
        &FeedAnimal,
        &ClearObstacle,
        &ExpeditionCraft,
        &Expedition,
        &ClearObstacleDynamite,
        &DailyQuestExercise,
        &DailyQuestSprint,
        &ExpeditionGate,
        &PartyCompleted,
        &ExpeditionChest,
        &CharacterGift,
        &FuelProduction,
        &ExpeditionMisc,
        &MansionRestoration,
        &LaborPurchase,
        &ChargedDecor,
        &CharacterLevelUp,
        &GameEvent,
        &DailyBonusWeek,
        &DailyBonusMonth,
        &AdminAward,
        &UpdateRewards,
        &InGameCompensation,
        &ExternalCompensation,
        &PowerStationUpgrade,
        &Tutorial,
        &Plane,
        &FameLevelUp,
        &ExchangeCollection,
        &ExpeditionConversion,
        &ExpeditionTaskAction,
        &AdminCompensation,
        &FirstPurchaseReward,
        &BattlePassFree,
        &BattlePassPaid,
        &BattlePassTicket,
        &GameEventLeaderboard,
        &Advertisement,
        &Research,
        &ExpeditionRouletteChest,
        &Passport,
        &MapTapReward,
        &FriendInvite,
        &NewsReward,
        &GameEventBattlePassFree,
        &GameEventBattlePassPaid,
        &Tileable,
        &PurchaseExpansion,
        &PromoCodeReward,
        &EventDig,
        &InfiniteLuck,
        &InfiniteLuckSkipFail,
        &InfiniteLuckStartGame,
        &AnyPurchaseOffer,
        &ComebackBonus,
        &DecorOffer,
        &TamrowerBonusGift,
        &TamrowerBonusStep,
        &TamrowerBonusPayment,
        &TamrowerBonusChapter,
        &ClothesCraft,
        &ClothesShop,
        &ClothesCollection,
        &Trader,
        &EnergyAwardOffer,
        &MinigameAward,
        &OneTimeAward,
        &OfferWall,
        &RacoonShopOffer,
        &FreePartOfOffers,
        &NotificationReward,
        &ClearObstacleBonus,
        &ComeBackTomorrowGift,
        &ReturnBonusGift,
        &MountainOfGifts,
        &OnlineBonus,
        &RespawnableClear,
        &EnergyGenerator,
        &YandexPromoGift,
        &XsollaWebPayment,
        &XsollaWebGift,
        &LabOffer,
        &NewPlayerExperience,
        &PinataEvent,
        &SeasonPassFree,
        &SeasonPassPaid,
        &SeasonPassQuest,
        &EnergyMarathon,
        &Migration,
        &StampCard,
        &UpgradeBuilding,
        &OfferConversion,
        &LuckDiceOffer,
        &StarterDailyBonus,
        &RewardRushOffer};
    // No copy is made: each call gives the same vector with its 113 distinct pointers.
    return all;
}

}  // namespace tamrows
