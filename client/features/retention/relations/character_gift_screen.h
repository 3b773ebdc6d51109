#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {
class CharacterData;
class CharacterRelationsData;
}  // namespace tamrows::configs

namespace tamrows::client {

class ResourceFake;

// The screen of a collected character gift (the gift HUD icon, the mailbox): the character's head,
// the gift's picture, a text and a rewarded-video button. The gift is in the inventory already;
// the screen holds a reservation of it while open, so the HUD counters keep the old amounts.
// Closing releases it and flies the gift from the screen centre to the HUD over a fresh one; a
// video watched to the end closes the screen the same way. Main thread.
class CharacterGiftScreen : public UIScreen<> {
public:
    // The title its callers pass.
    static inline korv::localization::Lkey<> Gift = "Получи и распишись!";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored parts; each may be missing.
    engine::core::ObjectRef<engine::ui::SpriteImage> portrait;
    engine::core::ObjectRef<engine::ui::SpriteImage> gift;
    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<RewardVideoButton> adsButton;
    // The awarded stacks and their reservation while the screen is open.
    std::vector<configs::ItemStack> rewards;
    std::shared_ptr<ResourceFake> fake;

    CharacterGiftScreen() = default;
    CharacterGiftScreen(const CharacterGiftScreen& other);

    // Reserves the stacks and opens the screen with the character's head, the gift's icon and the
    // key's text; the caller does not wait.
    static void Show(const std::shared_ptr<configs::CharacterRelationsData>& character, korv::localization::LStringPtr text,
                     const std::shared_ptr<Icon>& icon, std::vector<configs::ItemStack> rewards);
    // Shows a character's head in a picture: the pivot becomes the character's head position, the
    // local position the origin, and the head sprite loads into it.
    static void SetCharacterhead(engine::ui::SpriteImage& picture, const configs::CharacterData& character);

    // The data of one opening: an older reservation still held is released first.
    void SetData(const std::shared_ptr<configs::CharacterRelationsData>& character, korv::localization::LStringPtr value,
                 const std::shared_ptr<Icon>& icon, std::vector<configs::ItemStack> stacks, std::shared_ptr<ResourceFake> reservation);
    // Closes, releases the reservation and flies the gift over a fresh one.
    void Close() override;
    // A watched video (true) closes the screen; false changes nothing.
    void OnAdsRewarded(bool isRewarded);
    // Follows the video button's result.
    void OnCreated() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(CharacterGiftScreen, (), (portrait, gift, text, adsButton), (), ())

private:
    korv::Subscription adsRewarded_;
};

}  // namespace tamrows::client
