#include "client/world_objects/home/detail/home_flow.h"

#include "client/kernel/frame_schedule.h"
#include "client/presentation/audio_utils.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client::home_detail {

AssetReference<AudioClip> GlobalSound(std::string GlobalSounds::*clip) {
    AssetReference<AudioClip> sound;
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
        if (auto guid = korv::Guid::TryParse(content->sounds.*clip)) sound.assetGuid = *guid;
    }
    return sound;
}

void PlayGlobalSound(std::string GlobalSounds::*clip) {
    const AssetReference<AudioClip> sound = GlobalSound(clip);
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

korv::Task<void> NextFrame() {
    korv::TaskCompletionSource<void> done;
    FrameSchedule::Get().ScheduleNextFrame(Action([done] { done.SetResult(); }));
    return done.GetTask();
}

}  // namespace tamrows::client::home_detail
