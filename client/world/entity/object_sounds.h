#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/presentation/audio_clip.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/audio/source.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/profile/value_range.h"

namespace tamrows::client {

// Gives a world object its sounds: one when it is shown, one when it is hidden, and while it is
// shown either random sounds of a collection with pauses between them or one looping sound, from an
// audio source at the object (a copy of the sound manager's first world source, made with the
// object when there is a loop or a collection). Main thread; the random sounds are a routine on
// this component stepped once per frame.
class ObjectSounds : public engine::core::Component {
public:
    AssetReference<AudioClip> activationSound;
    AssetReference<AudioClip> deactivationSound;
    AssetReference<AudioClip> loopSound;
    // The pause in seconds before each random sound (after the clip has played).
    tamrows::FloatRange loopDelay{10, 15};
    std::shared_ptr<configs::SoundCollection> randomSounds;

    // The source at the object, or null (no loop and no collection, or no sound manager).
    engine::audio::Source* worldSound() const { return worldSound_.Get(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(ObjectSounds, (), (activationSound, deactivationSound, loopSound, loopDelay, randomSounds), (), ())

private:
    engine::loop::RoutineTask RandomSounds();
    engine::loop::RoutineTask PlayLoopAtFrameEnd();

    engine::core::ObjectRef<engine::audio::Source> worldSound_;
    // The random sounds, or the loop's start waiting for its source to be enabled.
    engine::loop::RoutineHandle soundRoutine_;
};

}  // namespace tamrows::client
