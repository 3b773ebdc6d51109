/*
 * Plays music, ambience, interface and world sounds through authored sources and steers one mixer
 * by its volume parameters and snapshots. Clip changes on the music, ambient and screen sources
 * run through one routine that fades out, waits for the load and fades in, while short sounds
 * borrow an idle source from a pool that grows by cloning. The mode, its lock and soundOff are the
 * shared gates: world sounds need World mode, no lock and sound switched on. A jingle holds the
 * lock while it plays and then applies the mode again.
 */
#include "client/presentation/main_audio.h"

#include <algorithm>
#include <cmath>

#include "client/gui/core/core_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/detail/profile_flags.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/detail/context_ref.h"
#include "client/presentation/detail/frame_values.h"
#include "client/presentation/water_audio.h"
#include "engine/audio/audio.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::audio::Source;
using engine::core::ObjectRef;

namespace {

detail::ContextRef<MainAudio>& Live() {
    static detail::ContextRef<MainAudio> instance;
    return instance;
}

constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSoundVolume = "SoundVolume";
// Values of the mixer's volume parameters, not source volumes, which run from 0 to 1. FadeVolume
// moves by 100 times the frame time, so a full switch takes one second.
constexpr float kOn = 0;
constexpr float kOff = -100;

// The clamp also ends fades cleanly: a step from 0.01 down by 0.02 lands on 0, not below it.
void SetVolume(Source& source, float volume) { source.SetVolume(std::clamp(volume, 0.0f, 1.0f)); }

// Compares the inner clip, not the AudioClip around it, so two wrappers of the same clip count as
// the same sound. A null clip matches nothing.
bool Plays(const Source& source, const std::shared_ptr<const AudioClip>& clip) {
    return source.playing() && clip && source.clip == clip->clip;
}

const char* Text(bool value) { return value ? "True" : "False"; }

}  // namespace

MainAudio* MainAudio::Instance() { return Live().Get(); }

void MainAudio::OnCreated() {
    Live().Set(this);
    InitVolumes();
    if (auto* context = GuiContext::Existing()) {
        if (engine::audio::Audio* audio = context->audio()) {
            muteSubscription_ = audio->muteChanged.Subscribe([this](bool muted) { OnMuteStateChanged(muted); });
            configurationSubscription_ =
                audio->configurationChanged.Subscribe([this](bool changed) { OnAudioConfigurationChanged(changed); });
            if (mixer) audio->AddMixer(mixer);
        }
    }
    RouteAuthoredOutputs();
    worldGroup_.clear();
    if (mixer) {
        // The order close, far, clouds must match the order of worldWeights in
        // UpdateWorldSnapshot. A snapshot the mixer lacks is left out, and the size check there
        // then skips the blend rather than giving weights to the wrong snapshots.
        for (const char* name : {"worldClose", "worldFar", "worldClouds"}) {
            if (const auto* snapshot = mixer->FindSnapshot(name)) worldGroup_.push_back(snapshot);
        }
    }
    if (WaterAudio* water = waterAudio.Get()) {
        if (auto* context = GuiContext::Existing()) water_ = context->routines().Start(*this, water->Coroutine());
    }
}

void MainAudio::RouteAuthoredOutputs() {
    if (!mixer) return;
    std::vector<Source*> sources{music.Get(), ambient.Get(), screenSounds.Get(), randomSource.Get(), randomAmbientSource.Get()};
    for (const auto* pool : {&ui, &worldSounds}) {
        for (const ObjectRef<Source>& source : *pool) sources.push_back(source.Get());
    }
    for (Source* source : sources) {
        // Only a source that names a group and is not yet on this mixer needs routing. A group
        // that cannot be resolved is logged and the remaining sources are still routed.
        if (source == nullptr || source->outputGroup.empty() || source->mixer == mixer) continue;
        try {
            source->SetOutput(mixer, source->outputGroup);
        } catch (const engine::audio::AudioError& e) {
            korv::Logger::Current().LogWarning(std::string("[MainAudio] ") + source->Owner().name + ": " + e.what());
        }
    }
}

void MainAudio::OnDestroying() {
    muteSubscription_ = {};
    configurationSubscription_ = {};
    // Cleared only while it still points here, so a newer instance that has already registered
    // itself stays reachable.
    if (Live().Get() == this) Live().Set(nullptr);
}

void MainAudio::InitVolumes() {
    if (!mixer) return;
    mixer->SetParameter(kMusicVolume, detail::ProfileFlagSet(ProfileFlag::MusicDisabled) ? kOff : kOn);
    mixer->SetParameter(kSoundVolume, detail::ProfileFlagSet(ProfileFlag::SoundDisabled) ? kOff : kOn);
}

void MainAudio::OnMuteStateChanged(bool muted) {
    korv::Logger::Current().Log(std::string("Audio mute state changed changed, muted = ") + Text(muted));
    if (!muted) {
        InitVolumes();
        UpdateActiveMusic();
    }
}

void MainAudio::OnAudioConfigurationChanged(bool deviceWasChanged) {
    korv::Logger::Current().Log(std::string("Audio configuration changed, deviceWasChanged = ") + Text(deviceWasChanged));
    InitVolumes();
    UpdateActiveMusic();
}

engine::core::SceneObject* MainAudio::listener() const { return PresentationServices::Current().listener(); }

// Hands out the first idle source, or clones the pool's first one while fewer than `max` exist.
// With max 4 and two busy sources a third is made; with four busy ones the result is null and the
// caller drops its sound. An empty pool also gives null, as there is nothing to copy.
Source* MainAudio::Get(std::vector<ObjectRef<Source>>& pool, std::size_t max) {
    // A pooled source destroyed with its scene leaves the pool.
    std::erase_if(pool, [](const ObjectRef<Source>& source) { return !source; });
    for (const auto& source : pool) {
        if (!source->playing()) return source.Get();
    }
    if (pool.empty() || pool.size() >= max) return nullptr;
    Source& first = *pool.front();
    engine::core::SceneObject& copy = engine::core::Instantiate(first.Owner(), first.Owner().Parent());
    Source* added = copy.Get<Source>();
    if (added == nullptr) return nullptr;
    pool.emplace_back(added);
    return added;
}

Source* MainAudio::PlayUi(const std::shared_ptr<const AudioClip>& clip, bool looped, bool unique) {
    if (soundOff || !clip || !clip->clip) return nullptr;
    if (unique && IsPlayingUi(clip)) return nullptr;
    Source* source = Get(ui, 4);
    if (source == nullptr) return nullptr;
    // Set on each play because a pooled source keeps the loop setting of the sound it played
    // before.
    source->loop = looped;
    source->clip = clip->clip;
    source->Play();
    return source;
}

korv::Task<Source*> MainAudio::PlayUi(const AssetReference<AudioClip>& clip, bool looped, bool unique) {
    if (soundOff || !clip.IsSet()) co_return nullptr;
    const ObjectRef<MainAudio> self(this);
    std::shared_ptr<AudioClip> loaded;
    try {
        loaded = co_await clip.Load();
    } catch (const std::exception&) {
        // A clip that fails to load ends this play silently.
        co_return nullptr;
    }
    // The component may have been destroyed during the load, so it is looked up again through the
    // reference. The overload called next repeats the soundOff and unique checks, whose answers
    // may have changed meanwhile.
    MainAudio* audio = self.Get();
    if (audio == nullptr) co_return nullptr;
    co_return audio->PlayUi(loaded, looped, unique);
}

bool MainAudio::IsPlayingUi(const std::shared_ptr<const AudioClip>& clip) const {
    return std::any_of(ui.begin(), ui.end(), [&](const ObjectRef<Source>& source) { return source && Plays(*source, clip); });
}

bool MainAudio::WorldSoundsAllowed() const {
    return !soundOff && mode == static_cast<std::int32_t>(AudioMode::World) && !modeLocked;
}

void MainAudio::PlayWorld(engine::math::Vector3 position, const std::shared_ptr<const AudioClip>& clip, float volume,
                          float pitch, bool audible, bool unique) {
    if (!clip || !clip->clip || !WorldSoundsAllowed()) return;
    const PresentationServices& services = PresentationServices::Current();
    if (!services.worldVisible(position, 2) || services.sceneLoading()) return;
    if (unique && std::any_of(worldSounds.begin(), worldSounds.end(),
                              [&](const ObjectRef<Source>& source) { return source && Plays(*source, clip); })) {
        return;
    }
    // Both kinds share one pool but have different limits. With five sources busy a plain sound is
    // dropped, while an audible one can still have a sixth, seventh or eighth source.
    Source* source = Get(worldSounds, audible ? 8 : 5);
    if (source == nullptr) return;
    if (mixer) {
        try {
            source->SetOutput(mixer, audible ? "worldAudible" : "world");
        } catch (const engine::audio::AudioError&) {
            // A mixer authored without the world groups plays into whatever the source had.
        }
    }
    source->Owner().SetPosition(services.viewToWorld(services.worldToViewPos(position), 0));
    SetVolume(*source, volume);
    // A pitch of zero or below means no change: the source keeps the pitch it has.
    if (pitch > 0) source->SetPitch(pitch);
    source->clip = clip->clip;
    source->Play();
}

void MainAudio::PlayWorld(engine::math::Vector3 position, const AssetReference<AudioClip>& clip, float volume, float pitch,
                          bool audible, bool unique) {
    if (!clip.IsSet() || !WorldSoundsAllowed()) return;
    const ObjectRef<MainAudio> self(this);
    auto load = clip.Load();
    // The callback may run after this call has returned, so it captures copies and a checked
    // reference to the component. The overload it calls tests mode, lock and visibility again, so
    // a sound that loads too late for its scene is not played.
    load.OnCompleted([self, load, position, volume, pitch, audible, unique] {
        MainAudio* audio = self.Get();
        if (audio == nullptr || load.IsFaulted()) return;
        audio->PlayWorld(position, std::shared_ptr<const AudioClip>(load.GetResult()), volume, pitch, audible, unique);
    });
}

void MainAudio::PlayWorld(engine::math::Vector3 position, const configs::SoundCollection* sound, std::int32_t gender) {
    if (sound == nullptr) return;
    const float volume = detail::RandomIn(sound->randomVolume);
    const float pitch = detail::RandomIn(sound->randomPitch);
    // unique is false here, so the same clip may overlap itself on several sources.
    PlayWorld(position, sound->GetClip(static_cast<configs::AvatarBody::Gender>(gender)), volume, pitch, sound->audible, false);
}

void MainAudio::PlayRandom(const std::shared_ptr<const AudioClip>& clip, const configs::SoundCollection& sourceCollection,
                           bool ambient) {
    if (!WorldSoundsAllowed()) return;
    // There is one source for each kind, so a new random sound takes over from the one still
    // playing there.
    Source* source = ambient ? randomAmbientSource.Get() : randomSource.Get();
    if (source == nullptr || !clip) return;
    source->clip = clip->clip;
    SetVolume(*source, detail::RandomIn(sourceCollection.randomVolume));
    const float pitch = detail::RandomIn(sourceCollection.randomPitch);
    if (pitch > 0) source->SetPitch(pitch);
    // Spreads the random value over the stereo range: 0.25 becomes -0.5, and 0.5 is the centre.
    // Ambient sounds keep the source's own pan.
    if (!ambient) source->SetPan(std::clamp(2 * Engine::RandomValue() - 1, -1.0f, 1.0f));
    source->Play();
}

void MainAudio::TransitionTo(const char* name) {
    if (!mixer) return;
    if (const auto* snapshot = mixer->FindSnapshot(name)) {
        mixer->Transition(*snapshot, 1);
        engine::audio::Audio::WakeRenders();
    }
}

void MainAudio::PlayJingle(const AssetReference<AudioClip>& clip) {
    if (soundOff) return;
    // Locked before the load starts. Until Jingle unlocks it, SetMode only remembers the new mode,
    // and world sounds and world snapshots are held back.
    modeLocked = true;
    TransitionTo("jingleShapshot");
    CoreUtils::StartCoroutine(*this, jingle_, std::make_shared<engine::loop::RoutineTask>(Jingle(clip)));
}

// Takes the clip by value because the routine lives on after PlayJingle has returned.
engine::loop::RoutineTask MainAudio::Jingle(AssetReference<AudioClip> clip) {
    auto load = clip.Load();
    while (!load.IsCompleted()) co_yield engine::loop::NextFrame{};
    // Stays 0 when the load fails, so the lock is released without a wait.
    double length = 0;
    if (!load.IsFaulted()) {
        const std::shared_ptr<const AudioClip> loaded = load.GetResult();
        PlayUi(loaded, false, false);
        if (loaded) length = loaded->length();
    }
    if (length > 0) co_yield engine::loop::Seconds(length);
    modeLocked = false;
    // Coverage is clamped to 0..1, so -1 can never match and the next UpdateWorldSnapshot is sure
    // to start a transition.
    worldCloudCoverage = -1;
    const std::int32_t remembered = mode;
    // SetMode ignores a mode equal to the current one, so the field is first set to a value
    // outside the enum. If FullscreenUi was requested during the jingle, `remembered` already
    // holds it and its snapshot is started now.
    mode = -1;
    SetMode(static_cast<AudioMode>(remembered));
}

void MainAudio::SetMode(AudioMode newMode) {
    const auto value = static_cast<std::int32_t>(newMode);
    if (value == mode) return;
    // Stored before the lock is tested, so a change made during a jingle is not lost.
    mode = value;
    if (modeLocked) return;
    switch (newMode) {
        case AudioMode::Loading: TransitionTo("loadingSnapsnot"); break;
        case AudioMode::FullscreenUi: TransitionTo("uiSnapshot"); break;
        // World has no single snapshot; resetting the coverage makes the next UpdateWorldSnapshot
        // start the blend.
        case AudioMode::World: worldCloudCoverage = -1; break;
    }
}

void MainAudio::UpdateWorldSnapshot(float cloudCoverage, float distance) {
    if (mode != static_cast<std::int32_t>(AudioMode::World) || modeLocked) return;
    // Equal bounds count as 0, which avoids a division by zero.
    const float c = cloud0 == cloud1 ? 0 : std::clamp((cloudCoverage - cloud0) / (cloud1 - cloud0), 0.0f, 1.0f);
    const float factor = distance0 == distance1 ? 0 : std::clamp((distance - distance0) / (distance1 - distance0), 0.0f, 1.0f);
    // Distance only shares out what the clouds leave, so the three weights add up to 1. With c and
    // factor both 0.5, d is 0.25 and the weights are 0.25 close, 0.25 far and 0.5 clouds.
    const float d = (1 - c) * factor;
    // Unchanged inputs return here, so repeated calls do not keep restarting the transition.
    if (c == worldCloudCoverage && d == worldDistance) return;
    worldCloudCoverage = c;
    worldDistance = d;
    worldWeights = {1 - c - d, d, c};
    if (mixer && worldGroup_.size() == worldWeights.size()) {
        mixer->Transition(worldGroup_, worldWeights, 1);
        engine::audio::Audio::WakeRenders();
    }
}

void MainAudio::SetAudioControl(bool enabled, VolumeControl control) {
    const float target = enabled ? kOn : kOff;
    switch (control) {
        case VolumeControl::Sound:
            // Takes effect at once, ahead of the fade: new sounds are refused while those already
            // playing fade out with the mixer parameter. Music has no such flag and goes on
            // playing at the lowered level.
            soundOff = !enabled;
            CoreUtils::StartCoroutine(*this, volumeSoundFade_, std::make_shared<engine::loop::RoutineTask>(FadeVolume(kSoundVolume, target)));
            break;
        case VolumeControl::Music:
            CoreUtils::StartCoroutine(*this, volumeMusicFade_, std::make_shared<engine::loop::RoutineTask>(FadeVolume(kMusicVolume, target)));
            break;
    }
}

engine::loop::RoutineTask MainAudio::FadeVolume(std::string parameter, float target) {
    if (!mixer) co_return;
    // A parameter the mixer does not know starts at the target, so the loop never runs.
    float value = mixer->Parameter(parameter).value_or(target);
    while (value != target) {
        co_yield engine::loop::NextFrame{};
        const float step = 100 * detail::FrameTime();
        // min and max stop the last step exactly on the target, which the inequality test of the
        // loop relies on. From -100 to 0 with frames of 0.02 seconds this takes about 50 steps of
        // 2.
        value = value < target ? std::min(target, value + step) : std::max(target, value - step);
        mixer->SetParameter(parameter, value);
    }
}

void MainAudio::SetMusic(const AssetReference<AudioClip>& clip) {
    if (clip == currentMusic) return;
    currentMusic = clip;
    UpdateActiveMusic();
}

void MainAudio::SetMusicOverride(const AssetReference<AudioClip>& clip) {
    if (clip == musicOverride) return;
    musicOverride = clip;
    UpdateActiveMusic();
}

void MainAudio::UpdateActiveMusic() {
    // The override wins while it is set. SetMusic then only changes what will play later, and
    // clearing the override brings that music back.
    const AssetReference<AudioClip>& wanted = musicOverride.IsSet() ? musicOverride : currentMusic;
    if (wanted == activeMusic) return;
    activeMusic = wanted;
    ChangeClip(musicFade_, music, activeMusic, 1);
}

void MainAudio::SetAmbient(const AssetReference<AudioClip>& clip) {
    if (clip == currentAmbient) return;
    currentAmbient = clip;
    if (!clip.IsSet()) {
        if (ambientFade_) GuiContext::Current().routines().Stop(ambientFade_);
        ambientFade_ = {};
        return;
    }
    ChangeClip(ambientFade_, ambient, clip, ambientVolume);
}

// Makes no comparison with the previous clip, so setting the same one again fades it out and
// restarts it.
void MainAudio::SetScreenSounds(const AssetReference<AudioClip>& clip) { ChangeClip(screenFade_, screenSounds, clip, 1); }

// Each source has its own runner handle, so music, ambience and screen sounds can fade side by
// side.
void MainAudio::ChangeClip(engine::loop::RoutineHandle& runner, ObjectRef<Source> source, const AssetReference<AudioClip>& clip,
                           float volume) {
    CoreUtils::StartCoroutine(*this, runner,
                              std::make_shared<engine::loop::RoutineTask>(ChangeAudioSourceClip(source, clip, volume)));
}

engine::loop::RoutineTask MainAudio::ChangeAudioSourceClip(ObjectRef<Source> source, AssetReference<AudioClip> clip,
                                                           float volume) {
    // The load starts before the fade-out so that both run at the same time.
    auto load = clip.Load();
    if (Source* s = source.Get()) {
        // An idle source may still have its old volume; zeroing it makes the new clip fade in from
        // silence.
        if (!s->playing()) s->SetVolume(0);
    }
    // The source is looked up again after each frame, since it can be destroyed while the routine
    // is suspended.
    while (Source* s = source.Get()) {
        if (!s->playing() || s->volume() <= 0) break;
        SetVolume(*s, s->volume() - detail::FrameTime());
        if (s->volume() <= 0) break;
        co_yield engine::loop::NextFrame{};
    }
    while (!load.IsCompleted()) co_yield engine::loop::NextFrame{};
    Source* s = source.Get();
    if (s == nullptr) co_return;
    std::shared_ptr<AudioClip> loaded;
    if (!load.IsFaulted()) loaded = load.GetResult();
    if (!loaded || !loaded->clip) {
        // No clip (an empty reference, or a failed load): the source stays silent.
        s->clip = nullptr;
        s->Stop();
        co_return;
    }
    s->clip = loaded->clip;
    s->Play();
    while ((s = source.Get()) != nullptr && s->volume() < volume) {
        SetVolume(*s, s->volume() + detail::FrameTime());
        // Source volume is capped at 1, so without the second test a target above 1 would never be
        // reached and the loop would not end.
        if (s->volume() >= volume || s->volume() >= 1) break;
        co_yield engine::loop::NextFrame{};
    }
}

}  // namespace tamrows::client
