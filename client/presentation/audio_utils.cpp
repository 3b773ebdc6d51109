/*
 * Gives game code and the GUI short calls into MainAudio. The static helpers look the manager up
 * on each call and do nothing without it. InstallServices fills the GUI's sound slots with lambdas
 * over these helpers, and SourcePlayback bridges the time between a GUI's request and the moment
 * its clip has loaded.
 */
#include "client/presentation/audio_utils.h"

#include "client/gui/core/gui_services.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/kernel/user_global.h"
#include "engine/audio/source.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

engine::audio::Source* AudioUtils::PlayUi(const std::shared_ptr<const AudioClip>& clip, bool looped) {
    MainAudio* audio = MainAudio::Instance();
    if (audio == nullptr || !clip) return nullptr;
    return audio->PlayUi(clip, looped, false);
}

void AudioUtils::PlayUi(const AssetReference<AudioClip>& reference) {
    // The returned task is dropped on purpose: nobody waits for the load or learns of its failure
    // here.
    if (MainAudio* audio = MainAudio::Instance()) (void)audio->PlayUi(reference, false, false);
}

void AudioUtils::PlayWorld(const AssetReference<AudioClip>& reference, engine::math::Vector3 position, bool unique) {
    if (MainAudio* audio = MainAudio::Instance()) audio->PlayWorld(position, reference, 1, 1, false, unique);
}

void AudioUtils::SetIsPlaying(engine::audio::Source& source, bool isPlaying) {
    // Skipping an unchanged state keeps a repeated call with true from calling Play again on a
    // source that is already playing.
    if (source.playing() == isPlaying) return;
    if (isPlaying) {
        source.Play();
    } else {
        source.Stop();
    }
}

namespace {

// A UI sound the GUI started and keeps. Its source comes once the clip has loaded; muting and
// stopping asked before that are applied then, and reach the source while it lives.
class SourcePlayback final : public UiSoundPlayback {
public:
    // Applies what was asked before the source existed: after SetMuted(true) and Stop during
    // loading, the new source is muted and then stopped at once. A null source leaves the playback
    // as it was.
    void Attach(engine::audio::Source* source) {
        if (source == nullptr) return;
        source_ = source;
        source->mute = muted_;
        if (stopped_) source->Stop();
    }
    void SetMuted(bool muted) override {
        // The flag is stored even without a source, because Attach reads it later.
        muted_ = muted;
        if (engine::audio::Source* source = source_.Get()) source->mute = muted;
    }
    void Stop() override {
        stopped_ = true;
        if (engine::audio::Source* source = source_.Get()) source->Stop();
    }

private:
    engine::core::ObjectRef<engine::audio::Source> source_;
    bool muted_ = false;
    bool stopped_ = false;
};

}  // namespace

// The slots hold lambdas that look up MainAudio when called, so the manager may be created or
// replaced after this has run.
void AudioUtils::InstallServices() {
    GuiServices& gui = GuiServices::Current();
    gui.playUiSound = [](UiSound sound) {
        const PresentationContent& content = PresentationServices::Content();
        switch (sound) {
            case UiSound::ButtonClick: PlayUi(content.buttonClick); break;
            case UiSound::PanelSlideIn: PlayUi(content.panelSlideIn); break;
            case UiSound::PanelSlideOut: PlayUi(content.panelSlideOut); break;
        }
    };
    gui.playUiClip = [](const std::string& clip) { PlayUi(AudioClipByGuid(clip)); };
    gui.startUiSound = [](const std::string& clip, bool loop) -> std::shared_ptr<UiSoundPlayback> {
        MainAudio* audio = MainAudio::Instance();
        // The GUI gets a null playback when there is no manager.
        if (audio == nullptr) return nullptr;
        auto playback = std::make_shared<SourcePlayback>();
        const korv::Task<engine::audio::Source*> started = audio->PlayUi(AudioClipByGuid(clip), loop, false);
        // The callback holds the playback, so it outlives a GUI that lets go of it before the clip
        // has loaded. After a failed load no source is attached, and the playback keeps recording
        // flags without effect.
        started.OnCompleted([playback, started] {
            if (!started.IsFaulted()) playback->Attach(started.GetResult());
        });
        return playback;
    };
    gui.mainAudioExists = [] { return MainAudio::Instance() != nullptr; };
    gui.setAudioMode = [](AudioMode mode) {
        if (MainAudio* audio = MainAudio::Instance()) audio->SetMode(mode);
    };
    gui.setScreenSounds = [](const std::string& loop) {
        if (MainAudio* audio = MainAudio::Instance()) audio->SetScreenSounds(AudioClipByGuid(loop));
    };
    gui.setMusicOverride = [](const std::string& music) {
        if (MainAudio* audio = MainAudio::Instance()) audio->SetMusicOverride(AudioClipByGuid(music));
    };
    UserGlobal::Screens().playCashPurchase = [] { PlayUi(PresentationServices::Content().cashPurchase); };
}

}  // namespace tamrows::client
