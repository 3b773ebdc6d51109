#pragma once

#include <boost/describe/class.hpp>

#include <memory>
#include <vector>

#include "client/presentation/audio_clip.h"
#include "engine/audio/source.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {
class SoundCollection;
}

namespace tamrows::client {

// A water surface of a scene as its sound sees it; the scene visuals implement it and register
// it with the water player while it exists.
class IWaterSurface {
public:
    virtual ~IWaterSurface() = default;
    // The outline polygon, in world points; its plane's height is the first point's.
    virtual const std::vector<engine::math::Vector3>& control() const = 0;
    // The water loop, the random water sounds (or none) and the seconds between them.
    virtual AssetReference<AudioClip> sound() const = 0;
    virtual const configs::SoundCollection* randomSounds() const = 0;
    virtual tamrows::FloatRange randomSoundDelay() const = 0;
};

// Plays a water loop at the registered water surface nearest the world camera's focus (in view
// space), with the surface's random sounds; one surface is examined per frame, and between
// passes it sleeps one second. Main thread.
class WaterAudio final : public engine::core::Component {
public:
    // Authored: the source of the water loop.
    engine::core::ObjectRef<engine::audio::Source> waterAudio;

    // A surface registers when created and unregisters when destroyed (an unregistered surface
    // is never read again).
    void RegisterWater(IWaterSurface& source);
    void UnregisterWater(IWaterSurface& source);
    const std::vector<IWaterSurface*>& waters() const { return waters_; }

    // The endless water routine (MainAudio runs it on its own object).
    engine::loop::RoutineTask Coroutine();

private:
    std::vector<IWaterSurface*> waters_;
};

BOOST_DESCRIBE_STRUCT(WaterAudio, (), (waterAudio))

}  // namespace tamrows::client
