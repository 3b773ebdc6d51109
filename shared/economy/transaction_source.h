/*
 * Gives every reason for a resource change one unique object, so that a plain pointer says why an
 * award or spend happened and two reasons are equal when their pointers are. The constructor is
 * private and copying is deleted, which keeps outside code from making further instances. The
 * sources are only declared here; their definitions and names are in the matching .cpp file, along
 * with the list behind `All`. Nothing changes a source once it is built, so readers need no lock.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrows {

// Why a resource changes: one named, shared instance per source, compared by identity. The set is
// closed; `All` lists every source in declaration order and each one's name is its member name.
// Immutable after static initialisation; any thread.
class TransactionSource {
public:
    // The source's name ("Unknown" for one built without a name).
    const std::string& name() const noexcept { return _name; }
    // The name: the text written into statistics as the source type.
    const std::string& ToString() const noexcept { return _name; }

    // Every source in declaration order (113 entries, from Unknown to RewardRushOffer).
    static const std::vector<const TransactionSource*>& All();

    // A copy would carry the same name at another address and so fail every pointer comparison
    // with the original. Declaring this also leaves the class without a move constructor, so
    // sources are passed by pointer or reference and containers hold pointers.
    TransactionSource(const TransactionSource&) = delete;
    TransactionSource& operator=(const TransactionSource&) = delete;
    // The class is incomplete inside its own body, so static members of its own type can only be
    // declared here and need a definition outside. TransactionInfo points at this one when it is
    // built without a source or with a null one.
    static const TransactionSource Unknown;
    // Keep this order in step with the definitions and with the vector: `All` promises declaration
    // order and nothing checks it. LevelUp, for example, is third here, third among the
    // definitions and third in the vector.
    static const TransactionSource PlayerCreation;
    static const TransactionSource LevelUp;
    static const TransactionSource PlaceOnMap;
    static const TransactionSource Cheat;
    static const TransactionSource Quest;
    static const TransactionSource Recipe;
    static const TransactionSource Speedup;
    static const TransactionSource UpgradeQueue;
    static const TransactionSource OrderBoard;
    static const TransactionSource Chest;
    static const TransactionSource BuyForCash;
    static const TransactionSource Buy;
    static const TransactionSource Sell;
    static const TransactionSource ResetAnimal;
    static const TransactionSource RealMoneyPurchase;
    static const TransactionSource WebTokenPurchase;
    static const TransactionSource AdminIAPAward;
    static const TransactionSource FeedAnimal;
    static const TransactionSource ClearObstacle;
    static const TransactionSource ExpeditionCraft;
    static const TransactionSource Expedition;
    static const TransactionSource ClearObstacleDynamite;
    static const TransactionSource DailyQuestExercise;
    static const TransactionSource DailyQuestSprint;
    static const TransactionSource ExpeditionGate;
    static const TransactionSource PartyCompleted;
    static const TransactionSource ExpeditionChest;
    static const TransactionSource CharacterGift;
    static const TransactionSource FuelProduction;
    static const TransactionSource ExpeditionMisc;
    static const TransactionSource MansionRestoration;
    static const TransactionSource LaborPurchase;
    static const TransactionSource ChargedDecor;
    static const TransactionSource CharacterLevelUp;
    static const TransactionSource GameEvent;
    static const TransactionSource DailyBonusWeek;
    static const TransactionSource DailyBonusMonth;
    static const TransactionSource AdminAward;
    static const TransactionSource UpdateRewards;
    static const TransactionSource InGameCompensation;
    static const TransactionSource ExternalCompensation;
    static const TransactionSource PowerStationUpgrade;
    static const TransactionSource Tutorial;
    static const TransactionSource Plane;
    static const TransactionSource FameLevelUp;
    static const TransactionSource ExchangeCollection;
    static const TransactionSource ExpeditionConversion;
    static const TransactionSource ExpeditionTaskAction;
    static const TransactionSource AdminCompensation;
    static const TransactionSource FirstPurchaseReward;
    static const TransactionSource BattlePassFree;
    static const TransactionSource BattlePassPaid;
    static const TransactionSource BattlePassTicket;
    static const TransactionSource GameEventLeaderboard;
    static const TransactionSource Advertisement;
    static const TransactionSource Research;
    static const TransactionSource ExpeditionRouletteChest;
    static const TransactionSource Passport;
    static const TransactionSource MapTapReward;
    static const TransactionSource FriendInvite;
    static const TransactionSource NewsReward;
    static const TransactionSource GameEventBattlePassFree;
    static const TransactionSource GameEventBattlePassPaid;
    static const TransactionSource Tileable;
    static const TransactionSource PurchaseExpansion;
    static const TransactionSource PromoCodeReward;
    static const TransactionSource EventDig;
    static const TransactionSource InfiniteLuck;
    static const TransactionSource InfiniteLuckSkipFail;
    static const TransactionSource InfiniteLuckStartGame;
    static const TransactionSource AnyPurchaseOffer;
    static const TransactionSource ComebackBonus;
    static const TransactionSource DecorOffer;
    static const TransactionSource TamrowerBonusGift;
    static const TransactionSource TamrowerBonusStep;
    static const TransactionSource TamrowerBonusPayment;
    static const TransactionSource TamrowerBonusChapter;
    static const TransactionSource ClothesCraft;
    static const TransactionSource ClothesShop;
    static const TransactionSource ClothesCollection;
    static const TransactionSource Trader;
    static const TransactionSource EnergyAwardOffer;
    static const TransactionSource MinigameAward;
    static const TransactionSource OneTimeAward;
    static const TransactionSource OfferWall;
    static const TransactionSource RacoonShopOffer;
    static const TransactionSource FreePartOfOffers;
    static const TransactionSource NotificationReward;
    static const TransactionSource ClearObstacleBonus;
    static const TransactionSource ComeBackTomorrowGift;
    static const TransactionSource ReturnBonusGift;
    static const TransactionSource MountainOfGifts;
    static const TransactionSource OnlineBonus;
    static const TransactionSource RespawnableClear;
    static const TransactionSource EnergyGenerator;
    static const TransactionSource YandexPromoGift;
    static const TransactionSource XsollaWebPayment;
    static const TransactionSource XsollaWebGift;
    static const TransactionSource LabOffer;
    static const TransactionSource NewPlayerExperience;
    static const TransactionSource PinataEvent;
    static const TransactionSource SeasonPassFree;
    static const TransactionSource SeasonPassPaid;
    static const TransactionSource SeasonPassQuest;
    static const TransactionSource EnergyMarathon;
    static const TransactionSource Migration;
    static const TransactionSource StampCard;
    static const TransactionSource UpgradeBuilding;
    static const TransactionSource OfferConversion;
    static const TransactionSource LuckDiceOffer;
    static const TransactionSource StarterDailyBonus;
    // The 113th declaration. Adding another also changes the count and the last name given in the
    // comment on `All`, so update them together.
    static const TransactionSource RewardRushOffer;

private:
    // Private, so only the class's own code, such as the initialisers of its static members, can
    // reach it. The text is copied, so the view need not outlive the call. A source built with an
    // empty name would print like Unknown yet still be a different pointer. `explicit` stops a
    // string view from turning silently into a source.
    explicit TransactionSource(std::string_view name) : _name(name.empty() ? "Unknown" : name) {}

    // Set once by the constructor and handed out by both accessors as a const reference. Such a
    // reference stays valid as long as its source, which for the static ones means until they are
    // destroyed at program exit.
    std::string _name;
};

}  // namespace tamrows
