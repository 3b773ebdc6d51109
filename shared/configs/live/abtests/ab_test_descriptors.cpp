/*
 * Supplies, kind by kind, the Russian text and the several-copies flag that make up an
 * ABTestDescriptor. The overrides read no fields, so an object that is still empty describes
 * itself just like a filled one. Within each value the text comes first and the flag second. The
 * kinds whose names begin with ABTestAction stand first and the others follow, both runs in
 * alphabetical order.
 */
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"

namespace tamrows::configs {

// The authoring tool's description of each kind and whether one test may hold several copies.
ABTestDescriptor ABTestActionCalendarOffer::GetDescriptor() const { return {"Добавляет и удаляет офферы из календаря", true}; }
ABTestDescriptor ABTestActionDailyOfferLevel::GetDescriptor() const { return {"Заменяет мин уровень в Daily Offers", false}; }
// Each copy builds its own set in Init, while IsBlocked consults the one action that
// GetAbTestByType hands it.
ABTestDescriptor ABTestActionDisableOffer::GetDescriptor() const { return {"Отключает указанные оферы", true}; }
ABTestDescriptor ABTestActionEnablePopupNoiseSystem::GetDescriptor() const { return {"Переключает показ окон оферов под управление Системы показа офферов", false}; }
// Copies add up: CorrectStartable walks all active actions, so a later copy works on the result of
// an earlier one.
ABTestDescriptor ABTestActionEventStartup::GetDescriptor() const { return {"Включает/выключает запуск события", true}; }
// A copy serves the one scoring system it targets, so a test that changes several systems needs a
// copy for each.
ABTestDescriptor ABTestActionGameEventScoringAward::GetDescriptor() const { return {"Заменяет отдельные награды в линейке квестовых наград", true}; }
ABTestDescriptor ABTestActionMonetizationApril2026::GetDescriptor() const { return {"Включает фичи 'Monetization 2.0'", false}; }
// One copy is enough for many steps, since its replacements list holds a pair per config and step.
ABTestDescriptor ABTestActionNPEProgressionNode::GetDescriptor() const { return {"Заменяет значение узлов для указанных NPE Progression", false}; }
ABTestDescriptor ABTestActionOfferChainMaxLevel::GetDescriptor() const { return {"Заменяет макс уровень в Offer Chain", false}; }
// The interval in the text is afterNoPaymentsFor and the new group is setGroupTo, both used by
// IsOverrideNeeded.
ABTestDescriptor ABTestActionOverridePayGroup::GetDescriptor() const { return {"После интервала без платежей заменяет группу на", false}; }
// The single copy carries both lists, groups and sleepingGroups.
ABTestDescriptor ABTestActionReplaceDailyOffer::GetDescriptor() const { return {"Заменяет группы в Daily Offers на другие", false}; }
// As with scoring awards, a copy is bound to one target, here a start-up, so several events take
// several copies.
ABTestDescriptor ABTestActionReplaceEventOffers::GetDescriptor() const { return {"Заменяет офферы в одном ивенте на другие", true}; }
// The text says the replacement may be empty, which matches CorrectPurchase: it passes a null
// replacement on as the result.
ABTestDescriptor ABTestActionReplaceFlashOffer::GetDescriptor() const { return {"Заменяет flash offer на указанный, можно пустой", true}; }
ABTestDescriptor ABTestActionReplaceLastChance::GetDescriptor() const { return {"Заменяет last chance для указанных оферов", true}; }
// With one copy there is one gameEvent, so a test changes the chain of a single event or, when
// gameEvent is null, that of the offer-chain offers.
ABTestDescriptor ABTestActionReplaceOfferChain::GetDescriptor() const { return {"Заменяет настройку офферов в OfferChain на другую", false}; }
ABTestDescriptor ABTestActionReplaceScreenShowCd::GetDescriptor() const { return {"Заменяет screen show cooldown для указанных оферов", true}; }
ABTestDescriptor ABTestActionRoulettePlacement::GetDescriptor() const { return {"Тестирование плейсмента рулетка", false}; }
ABTestDescriptor ABTestActionStarterDailyBonus::GetDescriptor() const { return {"Включает фичу 'Starter daily bonus'", false}; }
ABTestDescriptor ABTestBankBundles::GetDescriptor() const { return {"Выключает и включает бандлы в банке", false}; }
ABTestDescriptor ABTestBiggerEItemDrop::GetDescriptor() const { return {"Акция на увеличенный дроп ивентовых айтемов", false}; }
// The text warns that ALL price points of one type are exchanged and calls this a one-off
// operation.
ABTestDescriptor ABTestChangeAllPricepoints::GetDescriptor() const { return {"Меняет ВСЕ прайспоинты одного типа на другие. Разовая операция, закостылено.", false}; }
ABTestDescriptor ABTestComeBackTomorrowActive::GetDescriptor() const { return {"Включает бонус 'Come back tomorrow'", false}; }
ABTestDescriptor ABTestDisableBonusRewardLine::GetDescriptor() const { return {"Выключает фичу 'акция с токенами'", false}; }
ABTestDescriptor ABTestDisableParallel::GetDescriptor() const { return {"Дективация параллельного ивента", false}; }
ABTestDescriptor ABTestENodeNeedResourcesContent::GetDescriptor() const { return {"Заменяет в ENodeNeedResources шаги", true}; }
ABTestDescriptor ABTestENodeOfferExists::GetDescriptor() const { return {"Включает/выключает ENodeOffer", false}; }
ABTestDescriptor ABTestENodeOfferReplace::GetDescriptor() const { return {"Заменяет офферы в ENodeOffer", false}; }
ABTestDescriptor ABTestEnergyCashback::GetDescriptor() const { return {"Замена energy cashback для выбраных entities", false}; }
ABTestDescriptor ABTestEventChainStartup::GetDescriptor() const { return {"Заменяет стартапы экспедиций в указанной когорте расписания событий", true}; }
ABTestDescriptor ABTestGameEventBattlePass::GetDescriptor() const { return {"Заменяет в событии содержимое батлпасса", true}; }
// The text says the player's payment segment cannot drop and the player cannot become a sleeping
// one.
ABTestDescriptor ABTestIncreasingSegmentation::GetDescriptor() const { return {"Исключает возможность понижения платежного сегмента или ухода пользователя в спящие", false}; }
ABTestDescriptor ABTestInterstitial::GetDescriptor() const { return {"Тестирование интерстишела", false}; }
ABTestDescriptor ABTestMountainOfGifts::GetDescriptor() const { return {"Гора подарков", false}; }
ABTestDescriptor ABTestNewPlayerExperience::GetDescriptor() const { return {"АБ тест, включающий NPE на старте игры", false}; }
// The text calls this a dangerous feature to be used with care. Its pairs are read in both
// directions, by GetReplacement and GetReverseReplacement, so changing a pair alters both answers.
ABTestDescriptor ABTestOfferPurchaseReplacement::GetDescriptor() const { return {"Заменяет платеж в оффере или паспорте. ОПАСНАЯ ФИЧА, ИСПОЛЬЗОВАТЬ С ОСТОРОЖНОСТЬЮ", false}; }
// One copy covers simple, piggy bank and three-in-one offers, each through its own update list.
ABTestDescriptor ABTestOfferSegments::GetDescriptor() const { return {"Меняет платежи и тип сегмента в офферах", false}; }
ABTestDescriptor ABTestOfferSkin::GetDescriptor() const { return {"Меняет скин оффера", false}; }
ABTestDescriptor ABTestRoomClouds::GetDescriptor() const { return {"Включает новую комнатную отрисовку облаков", false}; }

}  // namespace tamrows::configs
