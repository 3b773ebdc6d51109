/*
 * Takes a level-up from detection to the closed screen and works out what the new level unlocks.
 * The popup check asks the inventory whether a level-up is available and, if so, hands back a task
 * that sends the request, reports it, plays the jingle and waits for the screen to close. The
 * screen is filled from the reward stacks of the response and from the level read out of the
 * inventory, so the request has to be answered first. An unlock travels as a tuple of icon, text
 * and new flag from the list builder to a list entry, which keeps the text for its tooltip. The
 * registration functions tie the types to scene names and the check to the static set-up.
 */
#include "client/screens/home/hud/lvl_up_screen.h"

#include <algorithm>
#include <utility>

#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/main_audio.h"
#include "client/screens/home/common/home_services.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_markers.h"

namespace tamrows::client {

namespace {

using korv::localization::LStringPtr;

// The unlocked recipes of one kind of building: every recipe of the level without a game event,
// each with the hint naming its building.
template <class TBuilding>
void AddRecipes(std::int32_t newLevel, const korv::localization::Lkey<LStringPtr>& hint, std::vector<LevelUnlock>& unlocks) {
    for (const std::shared_ptr<TBuilding>& building : configs::GameData::All<TBuilding>()) {
        if (building == nullptr) continue;
        const std::shared_ptr<configs::RecipeCollection> recipes = building->GetRecipes();
        if (recipes == nullptr) continue;
        for (const std::shared_ptr<configs::RecipeData>& recipe : recipes->elements) {
            // The level must match exactly: a recipe of level 5 is listed on reaching 5 and not
            // again on reaching 6.
            if (recipe == nullptr || recipe->level != newLevel || recipe->gameEvent != nullptr) continue;
            // The building's caption fills the [0] slot of the hint. Nothing removes duplicates,
            // so a recipe returned by two buildings gives two entries, each naming its own. The
            // flag is plainly true because a recipe has a single level and cannot have counted for
            // a lower one.
            unlocks.emplace_back(recipe->icon, hint[std::make_shared<korv::localization::Lkey<>>(building->caption)], true);
        }
    }
}

}  // namespace

void UnlockItem::SetData(LevelUnlock data) {
    // The names refer into the by-value parameter, so moving the text out below leaves the
    // caller's list untouched.
    auto& [image, text, isNew] = data;
    if (engine::ui::SpriteImage* sprite = icon.Get()) GlobalContentExtensions::SetIcon(*sprite, image);
    if (engine::core::SceneObject* plate = newPlate.Get()) plate->SetActive(isNew);
    description = std::move(text);
}

void UnlockItem::ShowTooltip() {
    (void)TextTooltip::Show(description, Owner().Get<engine::ui::UiRect>(), nullptr, nullptr, TooltipPosition::Top);
}

void UnlockItem::OnCreated() { tap_.Listen(&Owner(), [this] { ShowTooltip(); }); }

// The strings are the names under which the static key pass knows the fields, so renaming a key
// means changing both places.
korv::localization::StaticKeyClass LvlUpScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "LvlUpScreen";
    type.fields = {StaticKeyField::Key("ClothHintText", ClothHintText), StaticKeyField::Key("ShopHintText", ShopHintText),
                   StaticKeyField::Key("FarmHintText", FarmHintText), StaticKeyField::Key("CraftHintText", CraftHintText)};
    return type;
}

void LvlUpScreen::OnCreated() {
    UIScreen<>::OnCreated();
    rewards.InitOnCreate();
    unlocks.InitOnCreate();
}

std::vector<LevelUnlock> LvlUpScreen::Unlocks(std::int32_t newLevel) {
    std::vector<LevelUnlock> list;
    std::shared_ptr<configs::NewPlayerExperienceConfig> npe;
    // npe is filled by this call and may stay null; the shop lookup below gets it either way,
    // while the flag decides about clothing.
    const bool npeActive = configs::NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe);
    if (const configs::ShopContent* shop = configs::ShopContent::Instance()) {
        for (const configs::ShopContent::AvailableItem& available : shop->GetAvailibleItems(npe.get())) {
            const std::shared_ptr<configs::PlayerEntityData>& entity = available.first;
            const std::shared_ptr<configs::PlayerEntityShopConfig> config = entity->GetShopConfig();
            if (config == nullptr) continue;
            const auto& instances = config->instances;
            const auto atLevel = [newLevel](const configs::PlayerEntityShopInstanceData& i) { return i.level == newLevel; };
            // none_of is true for an empty list, so an entity without instances is dropped here
            // and never reaches the all_of below, which would call it new.
            if (std::none_of(instances.begin(), instances.end(), atLevel)) continue;
            // With instances at levels 3, 5 and 8, reaching 3 lists the entity as new, reaching 5
            // lists it as not new because 3 is lower, and reaching 6 does not list it.
            const bool isNew = std::all_of(instances.begin(), instances.end(),
                                           [newLevel](const configs::PlayerEntityShopInstanceData& i) { return i.level >= newLevel; });
            list.emplace_back(entity->icon, std::make_shared<korv::localization::Lkey<>>(ShopHintText), isNew);
        }
    }
    if (!npeActive) {
        for (const std::shared_ptr<configs::ClothingData>& clothing : configs::GameData::All<configs::ClothingData>()) {
            if (clothing == nullptr || clothing->requrieLevel != newLevel) continue;
            list.emplace_back(clothing->RewardIcon(), std::make_shared<korv::localization::Lkey<>>(ClothHintText), true);
        }
    }
    AddRecipes<configs::FarmBuildingData>(newLevel, FarmHintText, list);
    AddRecipes<configs::CraftBuildingData>(newLevel, CraftHintText, list);
    return list;
}

void LvlUpScreen::SetData(const std::vector<configs::ItemStack>& rewardStacks) {
    // The level is not passed in but read from the inventory, so after DoLevelUp's request it is
    // the raised one.
    const std::int32_t newLevel = korv::Module<Inventory>::Instance().level;
    if (LText* label = level.Get()) label->SetText(korv::localization::LString::FromInt(newLevel));
    rewards.SetData(rewardStacks);
    const std::vector<LevelUnlock> list = Unlocks(newLevel);
    unlocks.SetData(list);
    const bool any = !list.empty();
    if (any) {
        // The entries are fetched after unlocks.SetData, as the scroll needs an existing entry to
        // aim at; with none the scroll position stays as it is.
        const std::vector<UnlockItem*> items = unlocks.Elements();
        if (!items.empty()) UIUtilities::ScrollTo(scroll.Get(), items.front()->Owner().Get<engine::ui::UiRect>(), 0.5f);
    }
    if (engine::core::SceneObject* caption = newStuffText.Get()) caption->SetActive(any);
}

GUIPromise<LvlUpScreen> LvlUpScreen::Show(std::vector<configs::ItemStack> rewardStacks) {
    // The stacks are moved into the callback, which therefore owns them and does not depend on
    // Show's parameter still existing when it runs.
    return ShowRaw<LvlUpScreen>([stacks = std::move(rewardStacks)](LvlUpScreen& screen) { screen.SetData(stacks); });
}

korv::Task<void> LvlUpScreen::DoLevelUp() {
    auto request = std::make_shared<Inventory::LevelUpRequest>();
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    HomeServices::Current().reportLevelUp();
    // Sound is optional: without the audio object or the content the jingle is skipped and the
    // screen still opens.
    if (MainAudio* audio = MainAudio::Instance()) {
        if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
            audio->PlayJingle(AudioClipByGuid(content->sounds.levelUp));
        }
    }
    // Kept out of the await expression: the compiler mishandles temporaries of a conditional there.
    std::vector<configs::ItemStack> stacks;
    // A null response leaves the rewards empty; the level and its unlocks are shown all the same.
    if (response != nullptr) stacks = response->rewards;
    const GUIPromise<LvlUpScreen> shown = Show(std::move(stacks));
    // Waiting for the close keeps this task, and with it the popup check that returned it,
    // unfinished while the screen is up.
    co_await shown.CloseTask();
}

korv::Task<void> LvlUpScreen::CheckLevelUp(Inventory& inventory) {
    if (!inventory.AvailableLevelUp()) return korv::Task<void>();
    return DoLevelUp();
}

void LvlUpScreen::RegisterLevelUpCheck() { AutoScreens::RegisterPermanentAutoScreen<Inventory>(&LvlUpScreen::CheckLevelUp); }

void RegisterLvlUpScreenTypes(engine::content::ContentTypes& types) {
    types.Component<LvlUpScreen>("LvlUpScreen");
    types.Component<UnlockItem>("UnlockItem");
    // Makes the tooltip callable by name from scene data, besides the tap listener set in
    // OnCreated.
    types.Invokable<UnlockItem>("ShowTooltip", &UnlockItem::ShowTooltip);
}

void RegisterLvlUpScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<LvlUpScreen>("LvlUpScreen", "tamrows::client::LvlUpScreen")
        .Marker(korv::InitializeTypeAttribute{})
        .StaticInitializer(&LvlUpScreen::RegisterLevelUpCheck)
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&LvlUpScreen::KeyClass));
}

}  // namespace tamrows::client
