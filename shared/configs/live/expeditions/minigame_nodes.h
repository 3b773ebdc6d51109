#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

// The directions tried (or blocked by the swamp's edge) on the current row; direction d has the
// flag 1 << d.
enum class SwampMinigameStepState : std::int32_t { Left = 1, Forward = 2, Right = 4, All = 7 };
BOOST_DESCRIBE_ENUM(SwampMinigameStepState, Left, Forward, Right, All)

// The swamp node's extra record.
class SwampMinigameState {
public:
    // Rows crossed so far.
    std::int32_t progress = 0;
    // Current lane, 0 to width - 1.
    std::int32_t sidePos = 0;
    // Tries made so far, successful or not.
    std::int32_t steps = 0;
    SwampMinigameStepState stepState{};
    // One entry per row: the lane chosen when the row was crossed.
    std::optional<std::vector<std::uint8_t>> history;

    // Resizes history to `count` entries (made when missing).
    void EnsureLength(std::int32_t count);
    // Sets stepState to the edge flags of sidePos: Left below 1, plus Right at width - 1 or more.
    void ActivatePosition(std::int32_t width);

    BOOST_DESCRIBE_CLASS(SwampMinigameState, (), (progress, sidePos, steps, stepState, history), (), ())
};

// Crossing a swamp of `length` rows and `width` lanes, one try at a time.
class ENodeSwampMinigame : public ENodeAttachedEntity {
public:
    std::int32_t length = 0;
    std::int32_t width = 0;
    std::int32_t initialPos = 0;
    // Paid per try.
    ItemStack tryCost = ItemStack::Energy(EnergyType::Normal, 20);
    // Fewest and most tries the crossing is steered to take.
    std::int32_t minStep = 7;
    std::int32_t maxStep = 12;
    // Awarded per crossed row.
    std::vector<ItemStack> correctTileReward;
    // The first row is a free, scripted tutorial row.
    bool tutorial = false;

    // A new state: history of `length` entries, at initialPos with its edge flags, no tries.
    SwampMinigameState GetInitialState() const;
    // Stores GetInitialState() as the record's extra.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // One try in the direction p (0 left, 1 forward, 2 right): "Step argument out of range",
    // "Path not opened" for a direction already tried or blocked on this row; the outcome is
    // steered towards minStep to maxStep tries, drawing from the request's generator only when
    // the rules leave it open. Completes on the try that crosses the last row.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    void ChangeEnergyType(EnergyType type) override { ExpeditionNode::ChangeEnergyType(tryCost, type); }

    BOOST_DESCRIBE_CLASS(ENodeSwampMinigame, (ENodeAttachedEntity),
                         (length, width, initialPos, tryCost, minStep, maxStep, correctTileReward, tutorial), (), ())
};

// Spins that use up a total score; p is the score left, c the spins made.
class ENodeRoulette : public ENodeAbstractProduction, public IExpeditionItemConsumer {
public:
    // The screen the client shows.
    enum class Skin : std::int32_t {
        RouletteScreen = 0,
        RouletteBowScreen = 1,
        RouletteGolfScreen = 2,
        RouletteChestScreen = 3,
        RoluelleAncientScreen = 4,
        RouletteFootballScreen = 5,
        RouletteStoneScreen = 6,
        RouletteStPatrickScreen = 7,
    };

    // Fewest and most spins the node is steered to take.
    std::int32_t min = 4;
    std::int32_t max = 6;
    // Paid per spin.
    ItemStack cost = ItemStack::Energy(EnergyType::Normal, 20);
    // The scores a spin can yield, ascending.
    std::vector<std::int32_t> scoreVariants{10, 20, 30, 50, 100};
    std::int32_t totalScore = 200;
    // Awarded when the score is used up.
    std::optional<std::vector<ItemStack>> awards;
    Skin skin = Skin::RouletteScreen;

    // p = totalScore.
    void Activate(ExpeditionNodeProgress& progress) const override { progress.p = totalScore; }
    // One spin: pays cost, draws a score from the profile's generator among those that keep the
    // node finishing within min to max spins, and completes (awarding awards) once the score is
    // used up.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    void ChangeEnergyType(EnergyType type) override { ExpeditionNode::ChangeEnergyType(cost, type); }
    // The base copy, then min, max, cost, scoreVariants, totalScore and awards of another roulette.
    void CopySettingsFrom(const ENodeAbstractProduction& source);
    // cost once.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // For cost's kind: cost's amount times the larger of the spins left to max and 1.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;

    BOOST_DESCRIBE_NESTED_ENUM(Skin, RouletteScreen, RouletteBowScreen, RouletteGolfScreen, RouletteChestScreen,
                               RoluelleAncientScreen, RouletteFootballScreen, RouletteStoneScreen,
                               RouletteStPatrickScreen)
    BOOST_DESCRIBE_CLASS(ENodeRoulette, (ENodeAbstractProduction),
                         (min, max, cost, scoreVariants, totalScore, awards, skin), (), ())
};

// A client-run mini-game at an object, entered for a fee paid when the node starts.
class ENodeMinigame : public ENodeAttachedEntity, public IExpeditionItemProducer, public IExpeditionItemConsumer {
public:
    // The entry fee.
    std::vector<ItemStack> requiredItems;
    korv::localization::Lkey<> title;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }
    std::shared_ptr<SceneData> targetScene() const override { return ENodeWithEntity::targetScene(); }
    // Nothing: the request completes the node once the client's game ends.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Pays the entry fee.
    void Activate(ExpeditionNodeProgress& progress) const override;
    void ChangeEnergyType(EnergyType type) override { ExpeditionNode::ChangeEnergyType(requiredItems, type); }
    // The entry fee.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // 0 once started; else the amount of the fee's first stack of the kind.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;

    BOOST_DESCRIBE_CLASS(ENodeMinigame, (ENodeAttachedEntity), (requiredItems, title, item), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::SwampMinigameState> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMinigame)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeRoulette)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeRoulette::Skin)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeSwampMinigame)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SwampMinigameStepState)
