#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/audio_clip.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {
class CharacterRelationsData;
}

namespace tamrows::client {

class ResourceFake;

// The screen that settles a party: the character's happy picture, the result's title
// (PartyScreen::FinishResult), the score, three stars and the awarded stacks. The stacks are in the
// inventory already; the screen holds their reservation while it is open, so the HUD counters keep
// the old amounts, and closing flies one icon from each listed stack to the HUD over it. Opened at
// the end of a party and at start-up for a party left pending. Main thread.
class PartyResultScreen : public UIScreen<> {
public:
    // What one opening shows.
    struct Parameters {
        std::shared_ptr<configs::CharacterRelationsData> character;
        configs::PartyCompleteResult result = configs::PartyCompleteResult::None;
        // Shown when 1 or more (a pending party settled at start-up passes 0).
        std::int32_t score = 0;
        // The reservation of the awarded stacks; the screen hands it to the reward flight.
        std::shared_ptr<ResourceFake> rewards;
    };

    // Authored parts; each may be missing.
    engine::core::ObjectRef<engine::ui::SpriteImage> characterImage;
    engine::core::ObjectRef<LText> header;
    // The star pictures, from the left.
    std::vector<engine::core::ObjectRef<engine::ui::SpriteImage>> stars;
    engine::core::ObjectRef<LText> score;
    SpriteField starFull, starEmpty;
    ItemStackList rewards;
    // Played on opening when set.
    AssetReference<AudioClip> showAudio;

    // The reservation of the listed stacks while the screen shows them.
    std::shared_ptr<ResourceFake> fake;

    PartyResultScreen() = default;
    PartyResultScreen(const PartyResultScreen& other);

    // Opens the screen with the parameters; callers may await its CloseTask.
    static GUIPromise<PartyResultScreen> Show(Parameters parameters);

    // Shows the parameters: the picture, the title, the score (nothing for 0), star i full when i
    // is below the result's number (Poor 1, Medium 2, Good 3), the reservation's stacks; keeps the
    // reservation and plays showAudio.
    void SetData(const Parameters& parameters);
    // With a reservation, flies one icon from each listed stack's view to the HUD over it (each
    // view hides); then closes. Without one it just closes.
    void Close() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PartyResultScreen, (), (characterImage, header, stars, score, starFull, starEmpty, rewards, showAudio), (),
                         ())
};

}  // namespace tamrows::client
