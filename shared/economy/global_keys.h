/*
 * Holds shared interface texts as static objects, so that screens refer to a field instead of
 * repeating a string. The template arguments of a field give the types its text takes, in
 * placeholder order, and an empty list means fixed text. Because the key is built from the field
 * name, renaming a field changes its key and detaches translations stored under the old one,
 * whereas editing a default leaves the key alone. Some defaults are English and some Russian.
 */
#pragma once

#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/economy/milestone_level.h"
#include "shared/profile/requirement_keys.h"

namespace tamrows {

// The texts many screens share, as one table of localization keys with the prefix "UI": the
// static key pass names each key "UI." + field name, and each collection entry "UI." + field name +
// "." + the enumeration value's name. The defaults are the source texts; "[name]" marks a
// parameter. Created at static initialisation in declared order; named by the start-up pass;
// read on the main thread.
class GlobalKeys {
public:
    using LStringPtr = korv::localization::LStringPtr;
    // Shortens the declarations below; the arguments are parameter types, so a wrong type or count
    // at a use can be caught by the compiler.
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    // One key per currency, such as "UI.Currency.Cash"; no default texts are given here.
    static inline korv::localization::LkeyCollection<configs::CurrencyType> Currency;
    static inline Lkey<> Experience = "Experience";
    static inline Lkey<> Energy = "Energy";
    // Same default as Energy but its own key, so the two can be translated differently.
    static inline Lkey<> AltEnergy = "Energy";
    static inline Lkey<> Unknown = "Unknown";
    static inline Lkey<> Upgrade = "Upgrade";
    static inline Lkey<> TamrowerPoints = "Tamrower Points";
    static inline Lkey<float> Percentage = "[value]%";
    // The minus sign belongs to the text, so a discount of 20 is passed as 20, not -20.
    static inline Lkey<float> Discount = "-[value]%";
    static inline Lkey<float> PlusValue = "+[value]";
    static inline Lkey<float> PlusPercentage = "+[value]%";
    static inline Lkey<float> MinusValue = "-[value]";
    // Same pattern as MinusValue, for a value that is already a localized string.
    static inline Lkey<LStringPtr> MinusLString = "-[value]";
    static inline Lkey<float> XValue = "x [value]";
    static inline Lkey<float, float> Relative = "[0] / [1]";
    // The first argument is a string and the second a number, matching [0] and [1].
    static inline Lkey<LStringPtr, float> ValuePlusAmount = "[0] +[1]";
    // The "k" is plain text and nothing is scaled here: 12 and 50 read as 12k/50. The "m" of the
    // next text works the same way.
    static inline Lkey<float, float> RelativeReducedK = "[0]k/[1]";
    static inline Lkey<float, float> RelativeReducedM = "[0]m/[1]";
    // The leading space is part of the text, so that it can directly follow another value.
    static inline Lkey<float> SlashValue = " / [0]";
    static inline Lkey<float, float> Dash = "[0] - [1]";
    static inline Lkey<> Complete = "Complete";
    static inline Lkey<> Completed = "Completed";
    static inline Lkey<> Reward = "Reward";
    static inline Lkey<> Ok = "Ok";
    static inline Lkey<> Repeat = "Repeat";
    static inline Lkey<> Buy = "Buy";
    static inline Lkey<> BuyAll = "Buy all";
    // Has no parameter, so a price is not part of this text.
    static inline Lkey<> BuyFor = "Buy for";
    static inline Lkey<> All = "All";
    static inline Lkey<> TapToContinue = "Tap to continue";
    static inline Lkey<> Free = "Free";
    static inline Lkey<> Apply = "Применить";
    static inline Lkey<> Back = "Back";
    static inline Lkey<> Sell = "Sell";
    static inline Lkey<> Show = "Показать";
    static inline Lkey<> Required = "Требуется:";
    static inline Lkey<> Go = "Перейти";
    static inline Lkey<> Select = "Выбрать";
    static inline Lkey<> New = "Новое";
    // A separate key from New, with its own default; like the other fields it is still named by
    // the key pass.
    static inline Lkey<> NewUntranslated = "NEW";
    static inline Lkey<> Updated = "Обновлено";
    static inline Lkey<> Produce = "Произвести";
    static inline Lkey<> Craft = "Craft";
    static inline Lkey<> Yes = "Да";
    static inline Lkey<> No = "Нет";
    static inline Lkey<> Cancel = "Отмена";
    static inline Lkey<> Start = "Start";
    static inline Lkey<> Save = "Save";
    static inline Lkey<> YouGet = "Ты получишь:";
    static inline Lkey<int> YouHaveAmount = "У вас: [amount]";
    // Arguments are the current step, then the total: 2 and 5 fill [0] and [1] in that order.
    static inline Lkey<int, int> Step = "Шаг [0] из [1]";
    static inline Lkey<int> Stage = "Этап [0]";
    static inline Lkey<LStringPtr> Production = "Производится [name]";
    static inline Lkey<> YouNeed = "Вам понадобится:";
    static inline Lkey<int> InventoryCount = "В амбаре: [count]";
    static inline Lkey<> Soon = "Скоро!";
    static inline Lkey<> Skip = "Skip";
    static inline Lkey<> Warning = "Warning";
    static inline Lkey<> RemovedShort = "Удалено";
    static inline Lkey<> RemovedLong = "В связи с изменениями в игре данный объект был удален";
    static inline Lkey<int> InStorage = "На складе: [amount]";
    // Takes a string although the placeholder is called amount, so the caller formats the value
    // first, unlike InStorage above.
    static inline Lkey<LStringPtr> Remaining = "Осталось: [amount]";
    static inline Lkey<> Max = "Max";
    // The requirement texts are kept with the requirements, below the item model; listed here.
    static inline Lkey<int>& RequirementLevel = RequirementKeys::RequirementLevel;
    static inline Lkey<int> Level = "Level [value]";
    static inline Lkey<int> LevelShort = "Lvl [value]";
    static inline Lkey<>& Limit = RequirementKeys::Limit;
    static inline Lkey<>& TimeOut = RequirementKeys::TimeOut;
    static inline Lkey<> SaleDiscount = "SALE";
    static inline Lkey<> ProfitDiscount = "Profit";
    static inline Lkey<> ValueDiscount = "Value";
    static inline Lkey<> Details = "Подробнее";
    static inline Lkey<int> RequireLevelLong = "Required level [value]";
    // One key per milestone level, named by the enumeration value; a new value therefore needs its
    // own text.
    static inline korv::localization::LkeyCollection<configs::MilestoneLevel> MilestoneLevels;
    static inline Lkey<> Place = "Разместить";
    static inline Lkey<> Collect = "Collect";
    static inline Lkey<> Receive = "Получить";
    static inline Lkey<> Send = "Отправить";
    static inline Lkey<> FamePoints = "Очки популярности";
    static inline Lkey<> Open = "Открыть";
    static inline Lkey<> Active = "Активно";
    static inline Lkey<> Taken = "Получено!";
    static inline Lkey<> Visit = "Посетить";
    static inline Lkey<> AdsTakeReward = "Получить награду!";
    static inline Lkey<> AdsWatch = "Посмотреть рекламу и получить награду?";
    static inline Lkey<> AdsSkip = "Получи награду без просмотра рекламы потратив купон!";
    static inline Lkey<> Plus = "+";
    static inline Lkey<> Loading = "Загрузка...";
    // Even single signs are keys, so a language can replace them.
    static inline Lkey<> PercentSign = "%";
    static inline Lkey<> CantStoreEventActive = "You cant stored this decor until ends event";
    static inline Lkey<> NotEnoughItems = "Недостаточно предметов для обмена";
    static inline Lkey<> Remove = "Remove";

    // The class as the static key pass sees it: its prefix and its key fields in declared order.
    static korv::localization::StaticKeyClass KeyClass();
};

}  // namespace tamrows
