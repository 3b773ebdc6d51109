#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "client/presentation/audio_clip.h"
#include "client/kernel/timer.h"
#include "engine/audio/source.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/asset_reference.h"
#include "client/kernel/source_tag.h"
#include "client/world/scenery/scene_preset_fields.h"

namespace tamrows::client {

// The HUD energy counter: the displayed energy of its type (the count less the reservations, never
// below 0) against the maximum on an animated bar, the time to the next restored unit, and the
// energy bank on a click. While enabled it updates on every reservation or inventory change and
// again at each restore time. Main thread; needs a current profile with an Inventory module.
class EnergyWidget : public engine::core::Component, public engine::ui::PointerClickReceiver {
public:
    static constexpr float kBarSpeed = 0.6f;

    EnergyWidget() = default;
    // The authored fields; the copy makes its own timer and plays nothing yet.
    EnergyWidget(const EnergyWidget& other);

    ProgressBar energy;
    engine::core::ObjectRef<engine::ui::SpriteImage> energyIcon;
    // Follow the current scene's energy type (else `type`).
    bool autoEnergyType = true;
    configs::EnergyType type = configs::EnergyType::Normal;
    engine::core::ObjectRef<engine::core::SceneObject> increaseVfx;
    AssetReference<AudioClip> soundFillNotFull;
    // Played in turn while the bar is full.
    std::vector<AssetReference<AudioClip>> soundFillOverflow;
    std::int32_t currentOverflowIndex = -1;
    engine::core::ObjectRef<engine::core::SceneObject> timerGroup;
    engine::core::ObjectRef<LText> timerText;

    // The source tag of the bank opened from the widget: "EnergyWidget", no item, 0.
    static const SourceTag& Source();

    // Reads the energy and shows it (see the class comment), scheduling the next update at the
    // next restore time.
    void UpdateData();
    // The increase feedback: the effect, and a sound: the not-full sound below a full bar, else the
    // next overflow clip unless the current one still plays.
    void PlayIncreaseAnim();
    // The energy bank of the type.
    void ShowEnergyBank();
    // The pending refresh time (Timestamp::Null when none).
    korv::Timestamp refreshTime() const { return refreshEnergyTimer_ ? refreshEnergyTimer_->curTime() : korv::Timestamp::Null; }

    void OnPointerClick(engine::ui::PointerData&) override { ShowEnergyBank(); }
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool OverflowPlaying() const;

    std::unique_ptr<Timer> refreshEnergyTimer_;
    bool subscribed_ = false;
    // The source of the overflow clip last started and that clip; a load in flight counts as playing.
    engine::core::ObjectRef<engine::audio::Source> overflowSource_;
    std::shared_ptr<const engine::audio::Clip> overflowClip_;
    bool overflowLoading_ = false;
};
BOOST_DESCRIBE_STRUCT(EnergyWidget, (),
                      (energy, energyIcon, autoEnergyType, type, increaseVfx, currentOverflowIndex, timerGroup, timerText, soundFillNotFull,
                       soundFillOverflow))

}  // namespace tamrows::client
