/*
 * Fills the sample list screen in two steps. OnCreated prepares the object tree: rects first, then
 * the element templates, the carousel's transitions and the multi-list's references. OnOpen then
 * pushes fixed sample values into each list that is set, and the cards, rows and tiles turn their
 * value into label text through ShowText. The multi-list depends on that order, since its
 * container and prototypes are copied in OnCreated and used once OnOpen gives it items.
 */
#include "client/samples/sample_lists.h"

#include <vector>

#include "engine/content/field_reader.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

namespace {

// The rect of `object`, added when missing.
engine::ui::UiRect& RectOf(engine::core::SceneObject& object) {
    if (auto* rect = object.Get<engine::ui::UiRect>()) return *rect;
    // Reached only when the object has no rect, so a rect that is already there keeps its values
    // and calling this twice adds nothing.
    return object.Add<engine::ui::UiRect>();
}

// Gives `object` and everything below it a rect.
void GiveRects(engine::core::SceneObject& object) {
    RectOf(object);
    for (engine::core::SceneObject* child : object.Children()) GiveRects(*child);
}

void ShowText(const engine::core::ObjectRef<LText>& label, std::string text) {
    if (LText* target = label.Get()) target->RawSetText(std::move(text));
}

// A one-shot clip that poses nothing, played on `object`'s animation component.
UIAnimationReference TransitionOn(engine::core::SceneObject& object, std::string name) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = std::move(name);
    clip->length = 0.5f;
    UIAnimations* animations = object.Get<UIAnimations>();
    if (animations == nullptr) animations = &object.Add<UIAnimations>();
    return animations->AddClip(std::move(clip));
}

}  // namespace

void SampleCard::SetData(std::string data) { ShowText(title, std::move(data)); }
void SampleRow::SetData(const std::string& data) { ShowText(label, data); }
void SampleTile::SetData(int data) { ShowText(label, std::to_string(data)); }

void SampleLists::Entries::AddElement(const std::string& item) {
    // The empty check must come first, because front() on an empty string is undefined. An empty
    // item therefore becomes a card.
    const bool isBanner = !item.empty() && item.front() == '!';
    if (engine::core::SceneObject* element = AddOrCopyElement(isBanner ? banner.Get() : card.Get())) {
        // The marker is cut off for display: "!Banner" uses the banner prototype and reads
        // "Banner", while "Card A" is shown whole.
        if (auto* label = element->FindInChildren<LText>(true)) label->RawSetText(isBanner ? item.substr(1) : item);
    }
}

void SampleLists::OnCreated() {
    GiveRects(Owner());
    for (engine::ui::UiRect* list : {offers.Get() != nullptr ? offers->Get<engine::ui::UiRect>() : nullptr,
                                     tools.Get() != nullptr ? tools->Get<engine::ui::UiRect>() : nullptr}) {
        if (list == nullptr || list->Owner().Children().empty()) continue;
        auto* paged = list->Owner().Get<CustomList>();
        // An element that is already set wins; otherwise the first child's rect becomes the
        // template, which exists because GiveRects has run over the whole tree.
        if (paged != nullptr && paged->element.Get() == nullptr) {
            paged->element = list->Owner().Children().front()->Get<engine::ui::UiRect>();
        }
    }
    if (SampleCarousel* shown = carousel.Get()) {
        // The "swapAB" clip goes on b's object and "swapBA" on a's, each only when that side is
        // set.
        if (shown->b.Get() != nullptr) shown->swapAB = TransitionOn(shown->b->Owner(), "swapAB");
        if (shown->a.Get() != nullptr) shown->swapBA = TransitionOn(shown->a->Owner(), "swapBA");
    }
    entries.container = multiContainer;
    entries.card = cardPrototype;
    entries.banner = bannerPrototype;
    UIScreen<>::OnCreated();
}

korv::Task<void> SampleLists::OnOpen() {
    if (SampleCarousel* shown = carousel.Get()) shown->SetData({"Card 1", "Card 2", "Card 3"});
    if (SampleRows* list = rows.Get()) list->SetData(std::vector<std::string>{"wood", "stone", "clay"});
    if (FixedElementScrollList* list = offers.Get()) list->SetData<int>(std::vector<int>{1, 2, 3, 4, 5});
    if (ToolList* list = tools.Get()) list->SetData<int>(std::vector<int>{1, 2, 3});
    entries.SetData(std::vector<std::string>{"Card A", "!Banner", "Card B"});
    return UIScreen<>::OnOpen();
}

void RegisterSampleListTypes(engine::content::ContentTypes& types) {
    types.Component<SampleLists>("SampleLists");
    types.Component<SampleCard>("SampleCard");
    types.Component<SampleCarousel>("SampleCarousel");
    types.Component<SampleRow>("SampleRow");
    types.Component<SampleRows>("SampleRows");
    types.Component<SampleTile>("SampleTile");
}

}  // namespace tamrows::client
