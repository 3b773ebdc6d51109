/*
 * Resolves shared sounds, fills the overhead UI of home objects and lets coroutines wait one
 * frame; missing content leaves a sound unset and the overhead UI cleared.
 */
#include "client/world_objects/home/detail/home_flow.h"

#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/presentation/audio_utils.h"
#include "client/world/entity/world_ui.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client::home_detail {

AssetReference<AudioClip> GlobalSound(std::string GlobalSounds::*clip) {
    AssetReference<AudioClip> sound;
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
        // Text that does not parse as a Guid gives the same unset reference as having no global
        // content, so callers need only test IsSet.
        if (auto guid = korv::Guid::TryParse(content->sounds.*clip)) sound.assetGuid = *guid;
    }
    return sound;
}

void PlayGlobalSound(std::string GlobalSounds::*clip) {
    const AssetReference<AudioClip> sound = GlobalSound(clip);
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

void ShowOverheadIcon(WorldUIHolder& ui, const std::shared_ptr<engine::render::Sprite>& sprite) {
    if (sprite) {
        (void)ui.SetIcons(std::vector<const engine::render::Sprite*>{sprite.get()}, IconTooltipSkin::DefaultBlack);
    } else {
        ui.ClearContent();
    }
}

void ShowExclamationView(WorldUIHolder& ui) {
    const GlobalContent* content = GlobalContent::Loaded();
    const std::shared_ptr<engine::core::SceneObject> templ =
        content != nullptr ? GlobalContent::LoadedTemplate(content->exclamationView, "exclamationView") : nullptr;
    // ComponentAt(0) below needs at least one component, so a template without components is
    // handled like a missing one.
    if (templ == nullptr || templ->Components().empty()) {
        ui.ClearContent();
        return;
    }
    (void)ui.SetContent(templ->ComponentAt(0), true, false);
}

korv::Task<void> NextFrame() {
    korv::TaskCompletionSource<void> done;
    // The lambda keeps its own copy of the completion source, because the local is gone by the
    // time the frame step runs.
    FrameSchedule::Get().ScheduleNextFrame(Action([done] { done.SetResult(); }));
    return done.GetTask();
}

}  // namespace tamrows::client::home_detail
