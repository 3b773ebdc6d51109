#pragma once

#include <cstdint>
#include <memory>

#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"
#include "shared/profile/source_tag.h"

namespace tamrows::configs {
class EntityData;
}

namespace tamrows::client {

class EntityBehaviour;

// A map entity's running timer that the player may finish early, as the speed-up tooltip and the
// overhead bar see it; implemented by the entity behaviours with timers. Main thread.
class ISpeedupProvider {
public:
    virtual ~ISpeedupProvider() = default;
    // The behaviour the timer belongs to (the tooltip lives over its entity).
    virtual EntityBehaviour& entity() = 0;
    // The timer's full length and its end.
    virtual korv::Duration duration() const = 0;
    virtual korv::Timestamp endTime() const = 0;
    // Finishes the timer by sending the entity's speed-up request: `cash` for the cash path, −1
    // for the item path. Started, not awaited.
    virtual void Speedup(std::int32_t cash) = 0;
    // The kind of timer; Invalid: it cannot be sped up.
    virtual configs::SpeedupType type() const = 0;
    // The tooltip's caption and subtext, or none.
    virtual korv::localization::LStringPtr speedupHeader() const = 0;
    virtual korv::localization::LStringPtr speedupSubtext() const = 0;
    // What prices the item path (its fixed cost) and tags the spend.
    virtual const configs::ISpeedupable& speedupData() const = 0;
    // The source of the action that started the timer, or null.
    virtual const ISourceTag* source() const = 0;
};

// A provider held through its entity's component, so that a destroyed entity reads as no
// provider. Main thread.
class SpeedupProviderRef {
public:
    SpeedupProviderRef() = default;
    // Holds `provider` (null: none).
    explicit SpeedupProviderRef(ISpeedupProvider* provider);
    ISpeedupProvider* Get() const;
    // The bar shows the time left of the timer's full length (timer format); false once the end
    // time has passed (or without a provider).
    static bool ShowTimeLeft(const ISpeedupProvider& provider, ProgressBar& bar);

private:
    ISpeedupProvider* provider_ = nullptr;
    engine::core::ObjectRef<engine::core::Component> entity_;
};

// The state of a farm field's timer that the speed-up tooltip asks of the other fields of the
// same kind, to lead the player on to the nearest one still growing; implemented by the field
// behaviours. Main thread.
class IFarmTimerState {
public:
    virtual ~IFarmTimerState() = default;
    // The field's entity config (a behaviour's own entityData overrides this too), so that the
    // scene's entity search can match fields by kind.
    virtual std::shared_ptr<configs::EntityData> entityData() const = 0;
    // Nothing is planted.
    virtual bool isEmpty() const = 0;
    // The crop is ready to collect.
    virtual bool isReady() const = 0;
};

}  // namespace tamrows::client
