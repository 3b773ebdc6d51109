/*
 * Draws the cat bed's rewards against the number of views taken and keeps that picture current.
 * The screen holds no copy of the placement or record but asks its bed each time; Refresh pairs
 * each reward with its index, and the cells compare that index with the record's count. The
 * placement listener lives from OnOpen to OnClose, while the subscription to the video button
 * lasts from OnCreated to OnDestroying.
 */
#include "client/gui/core/show_part.h"
#include "client/sdk/placements/screens/meatball_screen.h"

#include <span>

#include "client/characters_base/motion/character_animation.h"
#include "client/gui/core/core_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/presentation/audio_utils.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Gives null for an empty reference, so callers can pass the result on without looking at the
// object first.
engine::ui::UiRect* MeatballRectOf(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
    engine::core::SceneObject* o = object.Get();
    return o != nullptr ? o->Get<engine::ui::UiRect>() : nullptr;
}

}  // namespace

// --- MeatballPlacementReward ---------------------------------------------------------------------

void MeatballPlacementReward::SetData(std::pair<configs::ItemStack, std::int32_t> data) {
    const std::int32_t index = data.second;
    MeatballScreen* screen = owner();
    const std::shared_ptr<modules::AdvertisementProgress> record = screen != nullptr ? screen->Progress() : nullptr;
    // No screen or no record counts as zero views: the first reward is active and the later ones
    // are locked.
    const std::int32_t shown = record ? record->showCount : 0;

    const std::shared_ptr<Icon> stackIcon = ItemStackExtensions::GetIcon(data.first);
    for (const engine::core::ObjectRef<engine::ui::SpriteImage>& image : rewardIcons) {
        if (engine::ui::SpriteImage* target = image.Get()) GlobalContentExtensions::SetIcon(*target, stackIcon);
    }

    // Exactly one look is on for an index. With 2 views taken, rewards 0 and 1 are completed, 2 is
    // active and 3 is locked; once the count reaches the row's length, none is active.
    ShowPart(active, shown == index);
    ShowPart(locked, shown < index);
    ShowPart(completed, index < shown);
    if (engine::ui::SpriteImage* image = icon.Get()) {
        image->color = shown == index ? activeColor : shown < index ? lockedColor : completedColor;
        // The sprites belong to the screen, not the cell, so a cell without an owner screen works
        // with an empty span.
        const std::span<const SpriteField> sprites =
            screen != nullptr ? std::span<const SpriteField>(screen->steps) : std::span<const SpriteField>();
        image->sprite = CoreUtils::GetClamped(sprites, index).get();
    }
}

void MeatballPlacementReward::OnPress() {
    // The press reads the look that SetData switched on instead of a flag of its own, so the
    // tooltip matches what is drawn.
    engine::core::SceneObject* look = locked.Get();
    if (look == nullptr || !look->ActiveSelf()) return;
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(CollectPreviousFirst), MeatballRectOf(locked), nullptr,
                            nullptr, TooltipPosition::Top);
}

void MeatballPlacementReward::OnCreated() {
    BoundView<MeatballScreen>::OnCreated();
    // The cell listens on its own object, so no separate button reference is needed.
    press_.Listen(&Owner(), [this] { OnPress(); });
}

// --- MeatballView --------------------------------------------------------------------------------

void MeatballView::PlayAudio(const AssetReference<AudioClip>& clip) {
    if (clip.IsSet()) AudioUtils::PlayUi(clip);
}

// --- MeatballScreen ------------------------------------------------------------------------------

korv::localization::StaticKeyClass MeatballScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    // The key is published under the reward cell's name, because the cell class is where the
    // string is declared.
    type.name = "MeatballPlacementReward";
    type.fields = {StaticKeyField::Key("CollectPreviousFirst", MeatballPlacementReward::CollectPreviousFirst)};
    return type;
}

std::shared_ptr<configs::AdvertisementData> MeatballScreen::Placement() const {
    const CatBedEntityBehaviour* bed = entity();
    return bed != nullptr ? bed->placement.Get() : nullptr;
}

std::shared_ptr<modules::AdvertisementProgress> MeatballScreen::Progress() const {
    const CatBedEntityBehaviour* bed = entity();
    return bed != nullptr ? bed->progress() : nullptr;
}

GUIPromise<MeatballScreen> MeatballScreen::Show(CatBedEntityBehaviour& target) {
    return EntityScreen<CatBedEntityBehaviour>::Show<MeatballScreen>(target);
}

void MeatballScreen::SetData(CatBedEntityBehaviour& target) {
    EntityScreen<CatBedEntityBehaviour>::SetData(target);
    // The button gets its placement here, when the target is set; Refresh does not pass it again.
    if (RewardVideoButton* video = button.Get()) video->SetData(target.placement.Get());
}

void MeatballScreen::Refresh() {
    EntityScreen<CatBedEntityBehaviour>::Refresh();
    const std::shared_ptr<configs::AdvertisementData> placement = Placement();
    std::vector<std::pair<configs::ItemStack, std::int32_t>> row;
    if (placement) {
        // The index travels with the stack because SetData on the cell has no other way to learn
        // its place in the row. Without a placement the row stays empty and is still handed to the
        // list.
        for (std::size_t i = 0; i < placement->rewards.size(); ++i) row.emplace_back(placement->rewards[i], static_cast<std::int32_t>(i));
    }
    rewards.SetData(row);

    const std::shared_ptr<modules::AdvertisementProgress> record = Progress();
    if (record) {
        refreshTimer().Schedule(record->nextShowTime);
        // The day's end comes from the advertisement module, which is asked only while a profile
        // is present.
        if (korv::Profile::current() != nullptr) refreshTimer().Schedule(modules::Advertisement::InstanceReadonly().dayEndTime());
    }
    // No record counts as not watchable, so the cat is happy then too.
    const bool watchable = record && record->nextShowTime.Passed();
    (void)(watchable ? sadAnimation : happyAnimation).Play();
}

void MeatballScreen::OnVideoResult(bool isWatched) {
    if (!isWatched) return;
    // Refresh picks an animation from the record, so the happy one is played after it and has the
    // last word even if the record still reads as watchable.
    Refresh();
    if (CatBedEntityBehaviour* bed = entity()) bed->OnAdsWatched();
    (void)happyAnimation.Play();
}

void MeatballScreen::NoAdsMessage() {
    const std::shared_ptr<modules::AdvertisementProgress> record = Progress();
    // During the cooldown, or without a record, the press shows nothing.
    if (!record || !record->nextShowTime.Passed()) return;
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(RewardVideoButton::NoRewardMessage), noAdsButton.Get(),
                            nullptr, std::make_shared<korv::localization::Lkey<>>(RewardVideoButton::NoRewardTitle),
                            TooltipPosition::Top);
}

void MeatballScreen::OnHelpClick() { help.Show(); }

// OnOpen and OnClose call this as a pair. A missing bed, cat or animation makes it do nothing.
void MeatballScreen::MuteCat(bool muted) {
    CatBedEntityBehaviour* bed = entity();
    EntityController* cat = bed != nullptr ? bed->catController.Get() : nullptr;
    if (cat == nullptr) return;
    if (CharacterAnimation* animation = cat->Owner().FindInChildren<CharacterAnimation>(true)) animation->SetMuted(muted);
}

korv::Task<void> MeatballScreen::OnOpen() {
    if (openAudio.IsSet()) AudioUtils::PlayUi(openAudio);
    // The listener captures an object reference rather than `this`, so an update arriving after
    // the screen is gone finds it empty.
    const engine::core::ObjectRef<MeatballScreen> self(this);
    placementsListener_ = WorldObjectServices::Current().onPlacementsUpdated([self] {
        if (MeatballScreen* screen = self.Get()) screen->Refresh();
    });
    // Muting comes before the base open is awaited, so the cat is already silent while the screen
    // opens.
    MuteCat(true);
    co_await EntityScreen<CatBedEntityBehaviour>::OnOpen();
}

korv::Task<void> MeatballScreen::OnClose() {
    placementsListener_.reset();
    MuteCat(false);
    co_await EntityScreen<CatBedEntityBehaviour>::OnClose();
}

void MeatballScreen::OnCreated() {
    EntityScreen<CatBedEntityBehaviour>::OnCreated();
    rewards.InitOnCreate();
    if (RewardVideoButton* video = button.Get()) {
        // This callback captures a plain `this`, which is why OnDestroying resets the subscription
        // before the base teardown.
        rewarded_ = video->onRewarded.Subscribe([this](bool watched) { OnVideoResult(watched); });
    }
    // The clicked object and the rect the tooltip points at are separate references: noAdsClick
    // and noAdsButton.
    noAdsClick_.Listen(noAdsClick, [this] { NoAdsMessage(); });
    helpClick_.Listen(helpButton, [this] { OnHelpClick(); });
}

void MeatballScreen::OnDestroying() {
    rewarded_.Reset();
    // OnClose normally drops this already; doing it again covers a screen destroyed without
    // closing, and resetting an empty pointer is harmless.
    placementsListener_.reset();
    EntityScreen<CatBedEntityBehaviour>::OnDestroying();
}

void RegisterMeatballScreenTypes(engine::content::ContentTypes& types) {
    types.Component<MeatballScreen>("MeatballScreen");
    types.Component<MeatballPlacementReward>("MeatballPlacementReward");
    types.Component<MeatballView>("MeatballView");
    types.Invokable<MeatballScreen>("NoAdsMessage", &MeatballScreen::NoAdsMessage);
    types.Invokable<MeatballScreen>("OnHelpClick", &MeatballScreen::OnHelpClick);
}

}  // namespace tamrows::client
