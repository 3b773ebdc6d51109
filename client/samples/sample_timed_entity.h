#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// A stand-in timed field of the sample home, until the farm behaviours exist: its timer starts
// when it is attached with `startLeftSeconds` of `durationSeconds` to go, a tap opens the speed-up
// tooltip over it (leading on to the next unfinished sample field), and a speed-up ends the timer
// at once without a request. Authored in the home scene. Main thread.
class SampleTimedEntity final : public EntityBehaviour,
                                public ISpeedupProvider,
                                public IFarmTimerState,
                                public IEntityTapHandler,
                                public configs::ISpeedupable {
public:
    configs::SpeedupType speedupType = configs::SpeedupType::Farm;
    std::int32_t durationSeconds = 600;
    std::int32_t startLeftSeconds = 300;
    // The timer's end, set when attached.
    korv::Timestamp end;

    void OnAttach(GameScene& scene) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return 0; }

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override { return korv::Duration(durationSeconds); }
    korv::Timestamp endTime() const override { return end; }
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return speedupType; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override { return *this; }
    const ISourceTag* source() const override { return nullptr; }

    std::shared_ptr<configs::EntityData> entityData() const override { return nullptr; }
    bool isEmpty() const override { return false; }
    bool isReady() const override { return end.Passed(); }

    // Priced by the time left.
    std::int32_t fixedSpeedupCost() const override { return 0; }
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override { return 0; }
    std::int32_t sourceExtra() const override { return 0; }

    BOOST_DESCRIBE_CLASS(SampleTimedEntity, (), (speedupType, durationSeconds, startLeftSeconds), (), ())
};

// Registers the sample's world types.
void RegisterSampleWorldTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
