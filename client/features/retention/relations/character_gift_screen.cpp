/*
 * Shows a character's gift and pays out its rewards visually when the screen closes. Show creates
 * a ResourceFake for the rewards and passes it to SetData along with the content, and the screen
 * holds both while it is open. Close, which a rewarded video also leads to, disposes of that
 * reservation and then spawns the rewards as icons.
 */
#include "client/features/retention/relations/character_gift_screen.h"

#include <span>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/global_content_extensions.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

korv::localization::StaticKeyClass CharacterGiftScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "CharacterGiftScreen";
    type.fields = {StaticKeyField::Key("Gift", Gift)};
    return type;
}

// Only the widget references are copied here. The rewards, the reservation and the video
// subscription are not handed on, since they belong to one opening of one screen.
CharacterGiftScreen::CharacterGiftScreen(const CharacterGiftScreen& other)
    : UIScreen<>(other), portrait(other.portrait), gift(other.gift), text(other.text), adsButton(other.adsButton) {}

void CharacterGiftScreen::Show(const std::shared_ptr<configs::CharacterRelationsData>& character, korv::localization::LStringPtr text,
                               const std::shared_ptr<Icon>& icon, std::vector<configs::ItemStack> rewards) {
    // Made before the lambda's captures, because the span reads rewards and the capture moves them
    // away. It also means the reservation exists from the call itself, even if the screen opens
    // later.
    auto reservation = std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards));
    (void)ShowRaw<CharacterGiftScreen>([character, text = std::move(text), icon, rewards = std::move(rewards),
                                        reservation = std::move(reservation)](CharacterGiftScreen& screen) {
        screen.SetData(character, text, icon, rewards, reservation);
    });
}

void CharacterGiftScreen::SetCharacterhead(engine::ui::SpriteImage& picture, const configs::CharacterData& character) {
    engine::core::SceneObject& object = picture.Owner();
    if (auto* rect = object.Get<engine::ui::UiRect>()) {
        // The pivot is a fraction of the picture's size, so the head lands on the anchor point
        // whatever that size is. A headPosition of (0.5, 0.8) puts the point halfway across and
        // 80% up exactly there.
        rect->pivot = {character.headPosition.x, character.headPosition.y};
        rect->anchoredPosition = {0, 0};
    }
    object.localPosition = {0, 0, 0};
    BundlerImageUtils::SetSpriteAsync(picture, SpriteReference(character.head.assetGuid));
}

void CharacterGiftScreen::SetData(const std::shared_ptr<configs::CharacterRelationsData>& character, korv::localization::LStringPtr value,
                                  const std::shared_ptr<Icon>& icon, std::vector<configs::ItemStack> stacks,
                                  std::shared_ptr<ResourceFake> reservation) {
    // Binding new data over old releases the earlier reservation, but binding the same one again
    // must not dispose of what is about to be kept.
    if (fake != nullptr && fake != reservation) fake->Dispose();
    fake = std::move(reservation);
    // Without a character the portrait keeps whatever it showed before.
    if (engine::ui::SpriteImage* picture = portrait.Get(); picture != nullptr && character != nullptr) {
        SetCharacterhead(*picture, *character);
    }
    if (engine::ui::SpriteImage* picture = gift.Get()) GlobalContentExtensions::SetIcon(*picture, icon);
    if (LText* label = text.Get()) label->SetText(std::move(value));
    rewards = std::move(stacks);
}

void CharacterGiftScreen::Close() {
    // Taken before the base close: a Show waiting to reopen the screen binds its data inside it,
    // and that opening's gift and reservation stay for its own close.
    std::vector<configs::ItemStack> flown = std::exchange(rewards, {});
    std::shared_ptr<ResourceFake> held = std::exchange(fake, nullptr);
    UIScreen<>::Close();
    // Released before the early return, so an opening without rewards frees its reservation too,
    // and before the spawn below creates a new one for the same stacks. Because both fields were
    // emptied above, a second Close spawns nothing.
    if (held != nullptr) held->Dispose();
    if (flown.empty()) return;
    RewardSpawnPlan plan;
    // SpawnRewards gets the plan first and RewardIcons shows it afterwards, so the two calls can't
    // be swapped.
    RewardSpawner::SpawnRewards(flown, std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(flown)), plan);
    RewardIcons::Show(plan);
}

// An unrewarded result leaves the screen open with its rewards and reservation untouched.
void CharacterGiftScreen::OnAdsRewarded(bool isRewarded) {
    // A result that arrives once the screen has closed finds nothing left to close.
    if (!isRewarded || !opened()) return;
    Close();
}

void CharacterGiftScreen::OnCreated() {
    UIScreen<>::OnCreated();
    if (RewardVideoButton* button = adsButton.Get()) {
        // The handler captures this, so the subscription is kept in a field and reset in
        // OnDestroying before the base teardown.
        adsRewarded_ = button->onRewarded.Subscribe([this](bool isRewarded) { OnAdsRewarded(isRewarded); },
                                                    "CharacterGiftScreen.OnAdsRewarded");
    }
}

void CharacterGiftScreen::OnDestroying() {
    adsRewarded_.Reset();
    UIScreen<>::OnDestroying();
}

}  // namespace tamrows::client
