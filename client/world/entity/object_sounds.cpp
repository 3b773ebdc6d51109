/*
 * Keeps one audio source at the object and drives it through the object's life. Creation copies
 * the source and, for a loop, starts loading its clip; showing the object either starts the random
 * routine or plays the loop; hiding it stops both the routine and the source. The two routines and
 * the load callback reach the source through an object reference and test it for null, so they do
 * nothing once it is gone.
 */
#include "client/world/entity/object_sounds.h"

#include "client/gui/core/core_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "engine/core/object_table.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client {

using engine::audio::Source;
using engine::core::ObjectRef;

void ObjectSounds::OnCreated() {
    // Without a loop or a collection worldSound_ stays null. The activation and deactivation
    // sounds go through AudioUtils and don't need it.
    if (!loopSound.IsSet() && !randomSounds) return;
    MainAudio* audio = MainAudio::Instance();
    if (audio == nullptr || audio->worldSounds.empty()) return;
    const Source* first = audio->worldSounds.front().Get();
    if (first == nullptr) return;
    // The whole object carrying the source is copied, so the Source has to be looked up again on
    // the copy.
    engine::core::SceneObject& copy = Owner().Table().Instantiate(first->Owner(), &Owner());
    copy.SetPosition(Owner().Position());
    copy.SetRotation(engine::math::Quaternion::Identity());
    Source* source = copy.Get<Source>();
    if (source == nullptr) return;
    worldSound_ = source;
    // The copy starts silent and empty, whatever the manager's source was playing.
    source->Stop();
    source->clip = nullptr;
    if (!loopSound.IsSet()) return;
    source->loop = true;
    auto load = loopSound.Load();
    // The load may complete after the object is gone, so the callback holds a reference it can
    // test, not the raw pointer.
    const ObjectRef<Source> target(source);
    load.OnCompleted([target, load] {
        Source* loaded = target.Get();
        if (loaded == nullptr || load.IsFaulted()) return;
        const std::shared_ptr<AudioClip> clip = load.GetResult();
        loaded->clip = clip ? clip->clip : nullptr;
    });
}

void ObjectSounds::OnEnabled() {
    AudioUtils::PlayWorld(activationSound, Owner().Position(), false);
    if (randomSounds) {
        if (GuiContext::Existing() != nullptr) {
            CoreUtils::StartCoroutine(*this, soundRoutine_, std::make_shared<engine::loop::RoutineTask>(RandomSounds()));
        }
    } else if (loopSound.IsSet()) {
        Source* source = worldSound_.Get();
        if (source == nullptr) return;
        if (source->ActiveAndEnabled()) {
            source->Play();
        } else if (GuiContext::Existing() != nullptr) {
            // The source below is enabled after this component when the object is shown again, and
            // a source not yet enabled refuses to play: it starts at the end of this frame.
            CoreUtils::StartCoroutine(*this, soundRoutine_, std::make_shared<engine::loop::RoutineTask>(PlayLoopAtFrameEnd()));
        }
    }
}

engine::loop::RoutineTask ObjectSounds::PlayLoopAtFrameEnd() {
    co_yield engine::loop::EndOfFrame{};
    if (Source* source = worldSound_.Get()) source->Play();
}

void ObjectSounds::OnDisabled() {
    AudioUtils::PlayWorld(deactivationSound, Owner().Position(), false);
    // This ends whichever routine is pending, so that a loop waiting for the end of the frame
    // doesn't start on a hidden object.
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(soundRoutine_);
    soundRoutine_ = {};
    if (Source* source = worldSound_.Get()) source->Stop();
}

engine::loop::RoutineTask ObjectSounds::RandomSounds() {
    co_yield engine::loop::Seconds(SharedUtils::Random(loopDelay));
    while (true) {
        const AssetReference<AudioClip> reference = randomSounds->GetClip(configs::AvatarBody::Gender::Any);
        // Each failed attempt waits a full pause before the next. A bare continue would spin here
        // without ever yielding the frame.
        if (!reference.IsSet()) {
            co_yield engine::loop::Seconds(SharedUtils::Random(loopDelay));
            continue;
        }
        auto load = reference.Load();
        while (!load.IsCompleted()) co_yield engine::loop::NextFrame{};
        std::shared_ptr<AudioClip> clip;
        if (!load.IsFaulted()) clip = load.GetResult();
        if (!clip || !clip->clip) {
            co_yield engine::loop::Seconds(SharedUtils::Random(loopDelay));
            continue;
        }
        if (Source* source = worldSound_.Get()) {
            source->clip = clip->clip;
            source->Play();
        }
        // The clip's length is added because Play doesn't wait: a 3 second clip and a drawn pause
        // of 12 give 15 seconds until the next pick.
        co_yield engine::loop::Seconds(static_cast<double>(SharedUtils::Random(loopDelay)) + clip->length());
    }
}

}  // namespace tamrows::client
