#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

class ExpeditionNode;
class TimepressingExpeditionEventData;

// The base of the online-bonus start-ups: once started, the bonus runs for duration and pays a
// reward for each step of accumulated online time.
class OnlineBonusStartup : public GameItemComponent, public IHasPrerequisites {
public:
    // A step: the online time it adds to the cumulative total, and one reward alternative per start
    // (the n-th start pays entry (n - 1) modulo the length).
    struct Step {
        korv::Duration duration;
        std::vector<ItemStack> rewards;
        BOOST_DESCRIBE_CLASS(Step, (), (duration, rewards), (), ())
    };

    // How often the same start-up may start again.
    std::int32_t maxStartCount = 0;
    // How long a started bonus runs.
    korv::Duration duration = korv::Duration::Days(1);
    // How long after the end the client still presents the bonus; not read by the rules.
    korv::Duration timeout;
    std::vector<Step> steps;
    std::shared_ptr<Icon> icon;
    // The bonus screen.
    AssetReferenceScene skin;

    // When the start-up is offered; each kind says.
    Requirement requirement() const override = 0;
    // Whether the running bonus counts online time now; always by default.
    virtual bool CanHandleOnline() const { return true; }
    // When a bonus started now ends: now + duration by default.
    virtual korv::Timestamp GetEndTime() const { return korv::Timestamp::Now() + duration; }
    // False while the player's running bonus has not ended; true when the player's start-up is
    // another one; else whether maxStartCount is at least the starts made so far (so the same
    // start-up starts maxStartCount + 1 times in a row). Reads the "OnlineBonus" module
    // (IOnlineBonusFacts); without it the player has no bonus and may start.
    bool IsStartupPossible() const;

    BOOST_DESCRIBE_CLASS(OnlineBonusStartup, (GameItemComponent), (maxStartCount, duration, timeout, steps, icon, skin), (), ())
};

// Offered from minLevel through maxLevel (0: no upper bound).
class LevelOnlineBonusStartup : public OnlineBonusStartup {
public:
    std::int32_t minLevel = 3;
    std::int32_t maxLevel = 9;
    // The level minLevel, then at most maxLevel.
    Requirement requirement() const override;
    BOOST_DESCRIBE_CLASS(LevelOnlineBonusStartup, (OnlineBonusStartup), (minLevel, maxLevel), (), ())
};

// Offered inside a window of a time-pressing expedition event, after startNode.
class TimepressingEventOnlineBonusStartup : public OnlineBonusStartup {
public:
    std::shared_ptr<TimepressingExpeditionEventData> gameEvent;
    korv::Duration timeBeforeEventFinished = korv::Duration::Hours(12);
    korv::Duration timeAfterStartEvent = korv::Duration::Hours(12);
    std::shared_ptr<ExpeditionNode> startNode;
    // Closed without the player's record of the event; else the event running, from its start +
    // timeAfterStartEvent, before its end - timeBeforeEventFinished, and startNode completed.
    Requirement requirement() const override;
    // Only while the player is in the event's scene.
    bool CanHandleOnline() const override;
    // The earlier of now + duration and the event's end (now + duration without a record).
    korv::Timestamp GetEndTime() const override;
    BOOST_DESCRIBE_CLASS(TimepressingEventOnlineBonusStartup, (OnlineBonusStartup),
                         (gameEvent, timeBeforeEventFinished, timeAfterStartEvent, startNode), (), ())
};

// The online bonus: its start-ups (elements).
class OnlineBonusData : public GameItemContainer<OnlineBonusStartup> {
public:
    // A record type that no field uses.
    struct Step {
        korv::Duration duration;
        std::vector<ItemStack> rewards;
        BOOST_DESCRIBE_CLASS(Step, (), (duration, rewards), (), ())
    };

    // The online-bonus config of the loaded configuration (the last one loaded); null when it has
    // none. Read after initialisation.
    static std::shared_ptr<OnlineBonusData> Instance();

    BOOST_DESCRIBE_CLASS(OnlineBonusData, (GameItemContainer<OnlineBonusStartup>), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::OnlineBonusStartup>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LevelOnlineBonusStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OnlineBonusData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OnlineBonusData::Step)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OnlineBonusStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OnlineBonusStartup::Step)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TimepressingEventOnlineBonusStartup)
