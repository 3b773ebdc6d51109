#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class CharacterRelationsData;
}

namespace tamrows::client {

class ResourceFake;

// The screen of a raised relation level, or of a character met for the first time (level 1): the
// character's happy picture, the title, the milestone reached (or the level) and the awarded
// stacks. It holds their reservation while open and hands it to the reward flight on closing.
// Main thread.
class UpgradeRelationsLevelScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> HeaderMeet = "Вы встретили [name]!";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> HeaderLevel =
        "Вы повысили уровень отношений с [name]!";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored parts; each may be missing.
    engine::core::ObjectRef<engine::ui::SpriteImage> characterImage;
    engine::core::ObjectRef<LText> header, subheader, rank;
    ItemStackList rewards;
    // The reservation of the listed stacks while the screen shows them.
    std::shared_ptr<ResourceFake> rewardsFake;

    UpgradeRelationsLevelScreen() = default;
    UpgradeRelationsLevelScreen(const UpgradeRelationsLevelScreen& other);

    // Opens the screen for the character (its relation already raised) over the reservation of
    // the awarded stacks.
    static GUIPromise<UpgradeRelationsLevelScreen> Show(std::shared_ptr<configs::CharacterRelationsData> character,
                                                        std::shared_ptr<ResourceFake> rewards);

    // Shows the character's relation level: the picture, HeaderMeet at level 1 else HeaderLevel
    // with the character's caption, the milestone that starts at this level (with the subheader)
    // or "Level [value]", the reservation's stacks; keeps the reservation.
    void SetData(const std::shared_ptr<configs::CharacterRelationsData>& character, std::shared_ptr<ResourceFake> reservation);
    // With a reservation, flies the listed stacks to the HUD over it; then the base close step.
    korv::Task<void> OnClose() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(UpgradeRelationsLevelScreen, (), (characterImage, header, subheader, rank, rewards), (), ())
};

}  // namespace tamrows::client
