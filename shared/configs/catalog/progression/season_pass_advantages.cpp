/*
 * Decides whether a pass advantage is usable or worth teasing, and supplies its texts and key
 * tables. Player state is read from the current profile's season-pass module, and what a use
 * leaves behind goes into the progress record handed in, not into the advantage. Long descriptions
 * pick between a plain and a season-pass key at the moment of the call, while short ones have a
 * single form. The KeyClass methods list a kind's three keys by name through one shared helper.
 */
#include "shared/configs/catalog/progression/season_pass_advantages.h"

#include <memory>
#include <string>
#include <utility>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/progression/season_pass_records.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

namespace {

// The module is looked up by this name, which season_pass.cpp repeats in a constant of its own;
// the two have to stay equal.
constexpr const char* kSeasonPassModule = "SeasonPass";

using korv::localization::Lkey;
using korv::localization::LStringPtr;
using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

// The current profile's season pass runs; false without a profile or a season-pass module.
bool SeasonPassRuns() {
    korv::Profile* profile = korv::Profile::current();
    const ISeasonPassAdvantages* seasonPass = profile ? ISeasonPassAdvantages::Of(*profile) : nullptr;
    // A module that is present but not active counts as not running, so the plain texts are used
    // between seasons.
    return seasonPass != nullptr && seasonPass->IsActive();
}

// The long-text key: the season-pass form while a season pass runs.
template <class Key>
const Key& DescriptionKey(const Key& plain, const Key& seasonPass) {
    // One Key type covers both parameters, so the two forms of a text must take the same
    // arguments. The result refers to one of the keys passed in, which therefore must not be
    // temporaries that end before it is used.
    return SeasonPassRuns() ? seasonPass : plain;
}

// Copies a key without arguments into a shared pointer, so that texts without a number have the
// same return type as those filled in with one.
LStringPtr Text(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

// A kind's three keys in declaration order: the description, its season-pass form, the short form.
StaticKeyClass AdvantageKeys(std::string name, StaticKeyField description, StaticKeyField seasonPass, StaticKeyField shortText) {
    // The fields keep the order of the parameters, so callers pass the description first, then the
    // season-pass form, then the short one; swapping two would still compile, since they share a
    // type.
    StaticKeyClass type;
    type.name = std::move(name);
    type.fields = {std::move(description), std::move(seasonPass), std::move(shortText)};
    return type;
}

}  // namespace

const ISeasonPassAdvantages* ISeasonPassAdvantages::Of(korv::Profile& profile) {
    // The module type is checked first, so GetModule is not called for a module that is not
    // registered.
    if (korv::ModuleBase::GetModuleType(kSeasonPassModule) == nullptr) return nullptr;
    // Read-only access is enough, as the interface is handed out as const. The pointer cast gives
    // null when the module does not implement it.
    return dynamic_cast<const ISeasonPassAdvantages*>(&profile.GetModule(kSeasonPassModule, true));
}

// A missing advantage, profile or module all give false, so callers can ask without checking for a
// season first.
bool AdvantageUtils::IsAvailable(const BattlePassAdvantage* advantage) {
    if (advantage == nullptr) return false;
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return false;
    const ISeasonPassAdvantages* seasonPass = ISeasonPassAdvantages::Of(*profile);
    return seasonPass != nullptr && seasonPass->IsAdvantageAvailable(*advantage);
}

// The base ------------------------------------------------------------------------------------------

bool BattlePassAdvantage::CanUse(const BattlePassAdvantageProgress&) const { return true; }

// The base has nothing to hand out and leaves the record as it is; together with the CanUse above
// it makes a kind without daily limits. The daily energy kind below overrides both.
void BattlePassAdvantage::Use(BattlePassAdvantageProgress&) const {}

const BattlePassAdvantageProgress* BattlePassAdvantage::GetProgress() const {
    const ISeasonPassFacts* seasonPass = ISeasonPassFacts::Current();
    // The record belongs to the module and is found by the identity of this advantage; the pointer
    // is not owned by the caller.
    return seasonPass ? seasonPass->GetAdvantageProgress(*this) : nullptr;
}

bool BattlePassAdvantage::IsTeaserActive() const {
    const ISeasonPassFacts* seasonPass = ISeasonPassFacts::Current();
    if (seasonPass == nullptr || !seasonPass->IsActive()) return false;
    const SeasonPassCalendar::SeasonPassStartup* startup = seasonPass->currentStartup();
    // Just the regular pass is searched, on its free and paid lines alike, so an advantage found
    // only on the whale pass is not teased.
    if (startup == nullptr || !startup->RegularSeasonPass() || !startup->RegularSeasonPass()->HasAdvantage(this)) return false;
    // The teaser ends once the advantage is taken, even though the season still runs.
    return !seasonPass->HasTakenAdvantage(*this);
}

// Daily energy ----------------------------------------------------------------------------------------

LStringPtr BattlePassEnergyAdvantage::GetDescription() const {
    // The key is chosen first and then filled with the energy amount, so both forms receive the
    // same number. A text fetched earlier does not change when a season starts or ends.
    return DescriptionKey(EnergyAdvantageDescription, EnergyAdvantageDescriptionSP)[energy];
}
LStringPtr BattlePassEnergyAdvantage::GetShortDescription() const { return EnergyAdvantageDescriptionShortSP[energy]; }

// The record's time is the end of the day of the last use, as set in Use; until it has passed, a
// second use on that day is refused.
bool BattlePassEnergyAdvantage::CanUse(const BattlePassAdvantageProgress& progress) const { return progress.time.Passed(); }

void BattlePassEnergyAdvantage::Use(BattlePassAdvantageProgress& progress) const {
    // The player's own timezone decides where a day ends, and the same value has to go into both
    // calls below for the day and its end to agree.
    const korv::Duration timezone = Status::InstanceReadonly().timezone;
    progress.day = progress.day.Advance(timezone);
    // Derived from the day just advanced, so this must follow the line above; in reverse order the
    // lock would be set from the previously stored day.
    progress.time = progress.day.CurrentDayEnd(timezone);
    // Use does not call CanUse itself, so a caller that skips the check gets another award. The
    // award is booked under this advantage's itemId with the free battle-pass source.
    TransactionInfo(&TransactionSource::BattlePassFree, itemId, korv::FileId::None).Award(ItemStack::Energy(EnergyType::Normal, energy));
}

StaticKeyClass BattlePassEnergyAdvantage::KeyClass() {
    // The strings repeat the member names letter for letter and each stands beside the key it
    // names; the tables of the other kinds follow the same pattern.
    return AdvantageKeys("BattlePassEnergyAdvantage", StaticKeyField::Key("EnergyAdvantageDescription", EnergyAdvantageDescription),
                         StaticKeyField::Key("EnergyAdvantageDescriptionSP", EnergyAdvantageDescriptionSP),
                         StaticKeyField::Key("EnergyAdvantageDescriptionShortSP", EnergyAdvantageDescriptionShortSP));
}

// The energy settings' advantages ----------------------------------------------------------------------

LStringPtr MaxEnergyAdvantage::GetDescription() const {
    // The bonus is passed as it is stored, as an amount added to the maximum and not as the
    // resulting maximum.
    return DescriptionKey(MaxEnergyAdvantageDesc, MaxEnergyAdvantageDescSP)[increaseBonus];
}
LStringPtr MaxEnergyAdvantage::GetShortDescription() const { return MaxEnergyAdvantageDescShortSP[increaseBonus]; }

StaticKeyClass MaxEnergyAdvantage::KeyClass() {
    return AdvantageKeys("MaxEnergyAdvantage", StaticKeyField::Key("MaxEnergyAdvantageDesc", MaxEnergyAdvantageDesc),
                         StaticKeyField::Key("MaxEnergyAdvantageDescSP", MaxEnergyAdvantageDescSP),
                         StaticKeyField::Key("MaxEnergyAdvantageDescShortSP", MaxEnergyAdvantageDescShortSP));
}

LStringPtr RestoreEnergyAdvantage::GetDescription() const {
    // The text receives the reduction as a plain number of seconds, so two minutes arrive as 120;
    // the short form below passes the same unit.
    return DescriptionKey(RestoreEnergyAdvantageDsc, RestoreEnergyAdvantageDscSP)[decreaseRestoreDuration.Seconds()];
}
LStringPtr RestoreEnergyAdvantage::GetShortDescription() const {
    return RestoreEnergyAdvantageDscShortSP[decreaseRestoreDuration.Seconds()];
}

StaticKeyClass RestoreEnergyAdvantage::KeyClass() {
    return AdvantageKeys("RestoreEnergyAdvantage", StaticKeyField::Key("RestoreEnergyAdvantageDsc", RestoreEnergyAdvantageDsc),
                         StaticKeyField::Key("RestoreEnergyAdvantageDscSP", RestoreEnergyAdvantageDscSP),
                         StaticKeyField::Key("RestoreEnergyAdvantageDscShortSP", RestoreEnergyAdvantageDscShortSP));
}

// Orders ------------------------------------------------------------------------------------------------

LStringPtr OrderMultiplierAdvantage::GetDescription() const {
    // The long text takes no number; the size of the bonus appears only in the short form.
    return Text(DescriptionKey(OrderMultiplierAdvantageDsc, OrderMultiplierAdvantageDscSP));
}
LStringPtr OrderMultiplierAdvantage::GetShortDescription() const {
    // Single precision, as the rewards are multiplied: 1.25 shows 25.
    const float added = multiplier * 100.0f - 100.0f;
    // The number is the percentage added, not the factor: 1.5 gives 50, 2 gives 100 and 1 gives 0.
    // It is not rounded here, so 1.125 is passed on as 12.5.
    return OrderMultiplierAdvantageDscShortSP[added];
}

StaticKeyClass OrderMultiplierAdvantage::KeyClass() {
    return AdvantageKeys("OrderMultiplierAdvantage", StaticKeyField::Key("OrderMultiplierAdvantageDsc", OrderMultiplierAdvantageDsc),
                         StaticKeyField::Key("OrderMultiplierAdvantageDscSP", OrderMultiplierAdvantageDscSP),
                         StaticKeyField::Key("OrderMultiplierAdvantageDscShortSP", OrderMultiplierAdvantageDscShortSP));
}

// Crafting -----------------------------------------------------------------------------------------------

LStringPtr BattlePassCraftAdvantage::GetDescription() const {
    // Unlike the order advantage, the crafting texts get the stored multiplier itself: a value of
    // 2 is passed as 2, not as 100 percent added.
    return DescriptionKey(CraftAdvantageDescriprion, CraftAdvantageDescriprionSP)[multiplier];
}
LStringPtr BattlePassCraftAdvantage::GetShortDescription() const { return CraftAdvantageDescriprionShortSP[multiplier]; }

StaticKeyClass BattlePassCraftAdvantage::KeyClass() {
    // The spelling of these strings follows the members, so renaming a key means changing both
    // together.
    return AdvantageKeys("BattlePassCraftAdvantage", StaticKeyField::Key("CraftAdvantageDescriprion", CraftAdvantageDescriprion),
                         StaticKeyField::Key("CraftAdvantageDescriprionSP", CraftAdvantageDescriprionSP),
                         StaticKeyField::Key("CraftAdvantageDescriprionShortSP", CraftAdvantageDescriprionShortSP));
}

// Neither text of the queue advantage carries a number, hence the plain copy through Text in both
// getters.
LStringPtr BattlePassCraftQueueAdvantage::GetDescription() const { return Text(DescriptionKey(Desciption, DesciptionSP)); }
LStringPtr BattlePassCraftQueueAdvantage::GetShortDescription() const { return Text(DesciptionShortSP); }

StaticKeyClass BattlePassCraftQueueAdvantage::KeyClass() {
    return AdvantageKeys("BattlePassCraftQueueAdvantage", StaticKeyField::Key("Desciption", Desciption),
                         StaticKeyField::Key("DesciptionSP", DesciptionSP), StaticKeyField::Key("DesciptionShortSP", DesciptionShortSP));
}

// Client features --------------------------------------------------------------------------------------

LStringPtr BattlePassPartyAdvantage::GetDescription() const {
    // Only the short form names the number of moves; the long one is a fixed text in either
    // variant.
    return Text(DescriptionKey(PartyAdvantageDescription, PartyAdvantageDescriptionSP));
}
LStringPtr BattlePassPartyAdvantage::GetShortDescription() const { return PartyAdvantageDescriptionShortSP[moves]; }

StaticKeyClass BattlePassPartyAdvantage::KeyClass() {
    return AdvantageKeys("BattlePassPartyAdvantage", StaticKeyField::Key("PartyAdvantageDescription", PartyAdvantageDescription),
                         StaticKeyField::Key("PartyAdvantageDescriptionSP", PartyAdvantageDescriptionSP),
                         StaticKeyField::Key("PartyAdvantageDescriptionShortSP", PartyAdvantageDescriptionShortSP));
}

// The variant still depends on a running season, although the advantage has no value to fill in.
LStringPtr BattlePassAutoFuelAdvantage::GetDescription() const { return Text(DescriptionKey(FuelAdvantage, FuelAdvantageSP)); }
LStringPtr BattlePassAutoFuelAdvantage::GetShortDescription() const { return Text(FuelAdvantageShortSP); }

StaticKeyClass BattlePassAutoFuelAdvantage::KeyClass() {
    return AdvantageKeys("BattlePassAutoFuelAdvantage", StaticKeyField::Key("FuelAdvantage", FuelAdvantage),
                         StaticKeyField::Key("FuelAdvantageSP", FuelAdvantageSP),
                         StaticKeyField::Key("FuelAdvantageShortSP", FuelAdvantageShortSP));
}

}  // namespace tamrows::configs
