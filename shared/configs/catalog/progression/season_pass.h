#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/progression/season_pass_records.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/special_reward.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/economy/binary_search.h"

namespace tamrows {
class AudioClip;
}

namespace tamrows::configs {

// A season-pass ticket: skips premiumSteps steps when bought (premium when above 0) and awards
// bonusItems with the ticket.
class SeasonPassPurchaseData : public PurchaseData {
public:
    std::int32_t premiumSteps = 0;
    std::vector<ItemStack> bonusItems;

    // premiumSteps > 0.
    bool isPremium() const noexcept { return premiumSteps > 0; }

    // The pass this ticket belongs to in the current season: a plain ticket is looked for as the
    // seasonPassPurchase, a premium one as the seasonPassPremiumPurchase, of the regular start
    // data, then of the whale one; null without a match or a season.
    std::shared_ptr<SeasonPassData> GetData() const;
    // False when the season has ended, there is no season, no matching pass, no record of it, or
    // its ticket is active; else the pass becomes info's purchasable and true.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    float GetCurrencyValue(CurrencyType) const override { return 0.0f; }
    // The same checks; then the ticket is activated with premiumSteps, bonusItems are awarded in
    // the transaction and the base purchase decides.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(SeasonPassPurchaseData, (PurchaseData), (premiumSteps, bonusItems), (), ())
};

// One season-pass track: its steps (free and paid rewards and advantages) and its exercises. A
// special stack of a pass is an amount of its points.
class SeasonPassData : public GameItem, public ISpecialReward {
public:
    // One step; reached at the running sum of points through it.
    struct SeasonPassStep {
        // The points needed from the previous step to this one.
        std::int32_t points = 0;
        std::vector<ItemStack> freeReward;
        std::vector<ItemStack> paidReward;
        std::shared_ptr<BattlePassAdvantage> freeAdvantage;
        std::shared_ptr<BattlePassAdvantage> paidAdvantage;
        std::shared_ptr<Icon> freeIcon;
        std::shared_ptr<Icon> paidIcon;

        // The paid line's field when paid, else the free one's.
        const std::vector<ItemStack>& GetReward(bool paid) const noexcept { return paid ? paidReward : freeReward; }
        const std::shared_ptr<BattlePassAdvantage>& GetAdvantage(bool paid) const noexcept {
            return paid ? paidAdvantage : freeAdvantage;
        }
        const std::shared_ptr<Icon>& GetIcon(bool paid) const noexcept { return paid ? paidIcon : freeIcon; }

        BOOST_DESCRIBE_CLASS(SeasonPassStep, (),
                             (points, freeReward, paidReward, freeAdvantage, paidAdvantage, freeIcon, paidIcon), (), ())
    };
    // One repeatable exercise of the pass, with its count and points by player level.
    struct SeasonPassExerciseData {
        // Persisted; no shared rule reads it.
        std::int32_t minLevel = 0;
        // One of the components of SeasonPassExercisesData.
        std::shared_ptr<DailyQuestExerciseData> exercise;
        std::vector<Dependency<std::int32_t>> count;
        std::vector<Dependency<std::int32_t>> points;
        BOOST_DESCRIBE_CLASS(SeasonPassExerciseData, (), (minLevel, exercise, count, points), (), ())
    };

    std::shared_ptr<Icon> pointIcon;
    std::shared_ptr<Icon> ticketIcon;
    // The track in order.
    std::vector<SeasonPassStep> steps;
    std::vector<SeasonPassExerciseData> exercises;
    // Played on buying the ticket.
    AssetReference<AudioClip> buySound;

    // The index of the last step whose running sum of points is at most `points`; 0 when not even
    // the first is reached.
    std::int32_t GetStep(std::int32_t points) const noexcept;
    // The running sum through step stepIndex (all steps when there are fewer).
    std::int32_t GetStepPoints(std::int32_t stepIndex) const noexcept;
    // The sum of all steps' points.
    std::int32_t TotalPoints() const noexcept;
    // Some step's free or paid advantage is it.
    bool HasAdvantage(const BattlePassAdvantage* advantage) const noexcept;
    // Per step that has one, in step order: the free advantage, else the paid one.
    std::vector<std::shared_ptr<BattlePassAdvantage>> GetAllAdvantages() const;

    // Special reward: the points go to the pass's record (false, after 0, without one).
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // InvalidOperationException "Season pass points cannot be subtracted".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The points of the active pass (the whale pass while the extra pass runs); 0 without a season.
    std::int32_t resourceCount() const override;
    std::shared_ptr<Icon> resourceIcon() const override { return pointIcon; }
    // The shared name of event points.
    korv::localization::Lkey<> resourceName() const override;
    korv::localization::Lkey<> resourceDescription() const override { return korv::localization::Lkey<>(); }
    SpecialRewardType type() const override { return SpecialRewardType::SeasonPass; }
    ItemStackCategory itemStackCategory() const override { return ItemStackCategory::Tokens; }

    BOOST_DESCRIBE_CLASS(SeasonPassData, (GameItem), (pointIcon, ticketIcon, steps, exercises, buySound), (), ())
};

// The calendar of seasons (one loaded).
class SeasonPassCalendar : public GameItemSingleton<SeasonPassCalendar>, public IHasPrerequisites {
public:
    // One season, identified by its two dates.
    struct SeasonPassStartup {
        // The regular or the extra (whale) pass of a season, with its tickets and screens.
        struct SeasonPassStartData {
            std::shared_ptr<Icon> icon;
            std::shared_ptr<Icon> mainPrizeIcon;
            std::shared_ptr<SeasonPassData> seasonPass;
            std::shared_ptr<SeasonPassPurchaseData> seasonPassPurchase;
            std::shared_ptr<SeasonPassPurchaseData> seasonPassPremiumPurchase;
            AssetReferenceScene skin;
            AssetReferenceScene purchaseSkin;

            // The purchase is one of its two tickets.
            bool ContainsPurchase(const IPurchaseData* purchase) const noexcept {
                return purchase != nullptr && (purchase == seasonPassPurchase.get() || purchase == seasonPassPremiumPurchase.get());
            }

            BOOST_DESCRIBE_CLASS(SeasonPassStartData, (),
                                 (icon, mainPrizeIcon, seasonPass, seasonPassPurchase, seasonPassPremiumPurchase, skin,
                                  purchaseSkin),
                                 (), ())
        };

        korv::Timestamp startDate;
        korv::Timestamp endDate;
        SeasonPassStartData regularStartData;
        SeasonPassStartData whaleStartData;
        // The screen shown when the season is completed.
        AssetReferenceScene completeSkin;
        // The least time that must remain before endDate for the extra pass to start.
        korv::Duration extraSeasonPassStartMinDuration = korv::Duration::Days(2);

        const std::shared_ptr<SeasonPassData>& RegularSeasonPass() const noexcept { return regularStartData.seasonPass; }
        const std::shared_ptr<SeasonPassData>& WhaleSeasonPass() const noexcept { return whaleStartData.seasonPass; }
        const std::shared_ptr<SeasonPassData>& GetSeasonPassData(bool isWhale) const noexcept {
            return isWhale ? WhaleSeasonPass() : RegularSeasonPass();
        }
        // endDate minus extraSeasonPassStartMinDuration has not passed.
        bool CanStartExtra() const;
        // The pass of the start data (regular first) that sells the purchase; false and null
        // otherwise.
        bool HasPurchase(const IPurchaseData* purchase, std::shared_ptr<SeasonPassData>& data) const;

        BOOST_DESCRIBE_CLASS(SeasonPassStartup, (),
                             (startDate, endDate, regularStartData, whaleStartData, completeSkin, extraSeasonPassStartMinDuration),
                             (), ())
    };

    std::vector<SeasonPassStartup> startups;

    // The onboarding step SeasonPass.
    Requirement requirement() const override;

    BOOST_DESCRIBE_CLASS(SeasonPassCalendar, (GameItemSingleton<SeasonPassCalendar>), (startups), (), ())
};

// What the season-pass rules read and change of the "SeasonPass" module, beyond the advantage
// test. Without that module (or when it does not provide these facts) Current and CurrentForUpdate
// give null and the rules answer as for a player without a season.
class ISeasonPassFacts : public ISeasonPassAdvantages {
public:
    // The running season's calendar entry; null without one.
    virtual const SeasonPassCalendar::SeasonPassStartup* currentStartup() const = 0;
    // The end of the running season.
    virtual korv::Timestamp endTime() const = 0;
    // The extra (whale) pass was started this season.
    virtual bool isExtraSeasonPassActive() const = 0;
    // The record of a pass; null when the pass was not started this season.
    virtual SeasonPassProgress* GetProgress(const SeasonPassData& pass) = 0;
    virtual const SeasonPassProgress* GetProgress(const SeasonPassData& pass) const = 0;
    // The record of a taken advantage; null when not taken.
    virtual BattlePassAdvantageProgress* GetAdvantageProgress(const BattlePassAdvantage& advantage) = 0;
    virtual const BattlePassAdvantageProgress* GetAdvantageProgress(const BattlePassAdvantage& advantage) const = 0;
    // Adds points to the pass's record (sending the step statistics); false and after 0 without a
    // record.
    virtual bool RawIncreasePoints(const SeasonPassData& pass, std::int32_t points, std::int32_t& after) = 0;

    static const ISeasonPassFacts* Current();
    static ISeasonPassFacts* CurrentForUpdate();
};

// Lookups of the current season's start data for a pass: the regular start data's field when the
// pass is the regular one, else the whale start data's; nothing without a current season.
class SeasonPassExtensions {
public:
    // The first calendar startup whose two dates equal those of the module's current startup.
    static const SeasonPassCalendar::SeasonPassStartup* GetStartup();
    static std::shared_ptr<Icon> GetIcon(const SeasonPassData* data);
    static std::shared_ptr<Icon> GetMainPrizeIcon(const SeasonPassData* data);
    static const AssetReferenceScene* GetSkin(const SeasonPassData* data);
    static const AssetReferenceScene* GetPurchaseSkin(const SeasonPassData* data);
};

// The exercise definitions that season-pass exercise progress is keyed by.
class SeasonPassExercisesData : public GameItemContainer<DailyQuestExerciseData> {
public:
    // The one of the loaded configuration (the last one loaded); null when it has none. Read after
    // initialisation.
    static std::shared_ptr<SeasonPassExercisesData> Instance();

    BOOST_DESCRIBE_CLASS(SeasonPassExercisesData, (GameItemContainer<DailyQuestExerciseData>), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::SeasonPassCalendar>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassCalendar)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassCalendar::SeasonPassStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassData::SeasonPassExerciseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassData::SeasonPassStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassExercisesData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SeasonPassPurchaseData)
