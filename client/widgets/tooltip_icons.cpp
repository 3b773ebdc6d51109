/*
 * Fills and fades the row of icons over an entity, and implements the holder's forms that put such
 * a row up. A holder call finds the skin's template, makes it the content and passes the data to
 * the resulting row, which registers for cutscenes, starts its fade and fills its list. The
 * cutscene slot is shared by all rows; a row joins it when first filled and leaves it when
 * destroyed.
 */
#include "client/widgets/tooltip_icons.h"

#include "client/visuals/content/global_content.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

using korv::localization::LString;
using korv::localization::LStringPtr;

// A function-local static, built on first use. It is returned by reference so that the cutscene
// screen can fill it in place.
CutsceneStatusSlot& TooltipIcons::cutscenes() {
    static CutsceneStatusSlot slot;
    return slot;
}

void TooltipIcons::Prepare() {
    const CutsceneStatusSlot& status = cutscenes();
    // The flag is set only after a real registration, so a row filled while the slot is empty
    // tries again at its next fill.
    if (!listening_ && status.addListener) {
        status.addListener(*this);
        listening_ = true;
    }
    // Registration reports later changes only, so a cutscene already running has to be asked about
    // here.
    if (status.Playing()) {
        (void)Fade(false, true);
    } else {
        (void)Fade(true, false);
    }
}

// Leaves Prepare to the overload it ends in; calling it here as well would start the fade twice.
void TooltipIcons::SetData(const std::vector<const engine::render::Sprite*>& sprites) {
    std::vector<SpriteText> shown;
    shown.reserve(sprites.size());
    for (const engine::render::Sprite* sprite : sprites) shown.emplace_back(sprite, nullptr);
    SetData(shown);
}

// The help sign stays as it was, since the form that takes `showHelp` is the one that changes it.
void TooltipIcons::SetData(const std::vector<std::shared_ptr<Icon>>& icons) {
    Prepare();
    std::vector<IconText> shown;
    shown.reserve(icons.size());
    for (const std::shared_ptr<Icon>& icon : icons) shown.emplace_back(icon, nullptr);
    iconsList.SetData(shown);
}

void TooltipIcons::SetData(const std::vector<configs::ItemStack>& stacks) {
    Prepare();
    std::vector<IconText> shown;
    shown.reserve(stacks.size());
    // The amount is written out whatever its value, so a stack of 1 shows "1".
    for (const configs::ItemStack& stack : stacks) shown.emplace_back(ItemStackExtensions::GetIcon(stack), LString::FromInt(stack.amount));
    iconsList.SetData(shown);
}

void TooltipIcons::SetData(const std::vector<SpriteText>& sprites) {
    Prepare();
    iconsList.SetData(sprites);
}

void TooltipIcons::SetData(const std::vector<IconText>& icons, bool showHelp) {
    Prepare();
    if (engine::core::SceneObject* help = helpIcon.Get()) help->SetActive(showHelp);
    iconsList.SetData(icons);
}

// Not forced, so a fade cut short by the next change goes on from the current alpha.
void TooltipIcons::OnCutsceneStatusChange(bool cutsceneActive) { (void)Fade(!cutsceneActive, false); }

void TooltipIcons::OnDestroying() {
    // The slot refers to this very object, so the entry must go before the object does. The
    // function is checked again because the slot may have been emptied since the row registered.
    if (listening_ && cutscenes().removeListener) cutscenes().removeListener(*this);
    listening_ = false;
    UIObject::OnDestroying();
}

// --- The world UI holder's icon forms ---

TooltipIcons* WorldUIHolder::SetIconList(IconTooltipSkin skin) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const auto index = static_cast<std::size_t>(skin);
    // The sign is tested on the signed value, as -1 turned into size_t would be a huge index. With
    // two templates, skins 0 and 1 pass and 2 gives null. These early returns leave the current
    // content in place.
    if (content == nullptr || static_cast<std::int32_t>(skin) < 0 || index >= content->worldUiIconLists.size()) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> object = GlobalContent::LoadedTemplate(content->worldUiIconLists[index], "worldUiIconLists");
    // `templ` points into `object`, which therefore has to stay in scope until SetContent returns.
    const TooltipIcons* templ = object != nullptr ? object->Get<TooltipIcons>() : nullptr;
    if (templ == nullptr) return nullptr;
    return SetContent(templ, true, false);
}

TooltipIcons* WorldUIHolder::SetIcons(const std::vector<const engine::render::Sprite*>& sprites, IconTooltipSkin skin) {
    TooltipIcons* icons = SetIconList(skin);
    if (icons != nullptr) icons->SetData(sprites);
    return icons;
}

TooltipIcons* WorldUIHolder::SetIcons(const std::vector<std::shared_ptr<Icon>>& list, IconTooltipSkin skin) {
    TooltipIcons* icons = SetIconList(skin);
    if (icons != nullptr) icons->SetData(list);
    return icons;
}

TooltipIcons* WorldUIHolder::SetIcons(const std::vector<configs::ItemStack>& stacks, IconTooltipSkin skin) {
    TooltipIcons* icons = SetIconList(skin);
    if (icons != nullptr) icons->SetData(stacks);
    return icons;
}

TooltipIcons* WorldUIHolder::SetIcons(const configs::ItemStack& stack, IconTooltipSkin skin) {
    return SetIcons(std::vector<configs::ItemStack>{stack}, skin);
}

TooltipIcons* WorldUIHolder::SetIcons(const std::shared_ptr<Icon>& icon, LStringPtr text, bool showHelp, IconTooltipSkin skin) {
    // A null icon takes the present content down, whereas a skin without a template returns null
    // and leaves it up.
    if (icon == nullptr) {
        ClearContent();
        return nullptr;
    }
    TooltipIcons* icons = SetIconList(skin);
    if (icons != nullptr) icons->SetData(std::vector<TooltipIcons::IconText>{{icon, std::move(text)}}, showHelp);
    return icons;
}

TooltipIcons* WorldUIHolder::SetIcons(const engine::render::Sprite* sprite, LStringPtr text, IconTooltipSkin skin) {
    if (sprite == nullptr) {
        ClearContent();
        return nullptr;
    }
    TooltipIcons* icons = SetIconList(skin);
    if (icons != nullptr) icons->SetData(std::vector<TooltipIcons::SpriteText>{{sprite, std::move(text)}});
    return icons;
}

void InstallWidgetWorldServices(WorldServices& services) {
    // The row is given the sprite's address and not a copy, so the sprite has to outlive its
    // display.
    services.overheadIcon = [](WorldUIHolder& ui, const engine::render::Sprite& icon) {
        (void)ui.SetIcons(&icon, nullptr, IconTooltipSkin::DefaultBlack);
    };
}

// One list for the whole program: what a caller leaves in it is still there for the next.
std::vector<std::shared_ptr<Icon>>& WorldUIHolder::TempIconList() {
    static std::vector<std::shared_ptr<Icon>> list;
    return list;
}

}  // namespace tamrows::client
