/*
 * Builds a whole screen of long-list widgets in code and then feeds it sample data. OnCreated
 * creates each widget's objects through Child and RowTemplate, and keeps raw pointers to the
 * components it will need again. OnOpen uses those pointers, skipping the null ones, to hand over
 * the numbers, start the typing text and show the ribbon. The row and card classes at the top
 * receive the individual values.
 */
#include "client/samples/sample_long_list.h"

#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "engine/core/object_table.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

namespace {

using engine::core::SceneObject;
using engine::math::Vector2;

// Creates an object under `parent` and always gives it a rect, so callers can fetch the rect from
// the result without a null check.
SceneObject& Child(SceneObject& parent, std::string name, Vector2 size, Vector2 at = {}) {
    SceneObject& made = parent.Table().Create(std::move(name), &parent);
    auto& rect = made.Add<engine::ui::UiRect>();
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    return made;
}

// A row template with a label child, the row's view on it.
SampleLongRow& RowTemplate(SceneObject& list, Vector2 size) {
    SceneObject& row = Child(list, "Row", size);
    auto& view = row.Add<SampleLongRow>();
    // The label is a direct child of the row, which is the relation SampleLongRow::SetData tests
    // to decide whether a label is its own.
    view.label = &Child(row, "Label", size).Add<LText>();
    return view;
}

// Counts from 1, so Numbers(3) gives 1, 2, 3. `n` must not be negative: the cast to size_t would
// turn it into an enormous length.
std::vector<int> Numbers(int n) {
    std::vector<int> items(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) items[static_cast<std::size_t>(i)] = i + 1;
    return items;
}

}  // namespace

void SampleLongRow::SetData(int data) {
    // Each new value starts unselected, so a flag left from the row's previous value does not
    // carry over.
    isSelected = false;
    // A copy made in code still names the template's label: it takes its own child's.
    LText* shown = label.Get();
    if (shown == nullptr || shown->Owner().Parent() != &Owner()) {
        shown = FindInChildren<LText>(true);
        // The found label is stored, so later calls pass the parent test and skip the search. When
        // none is found, the reference becomes empty and no text is set.
        label = shown;
    }
    if (shown != nullptr) shown->RawSetText("Row " + std::to_string(data));
}

// The position depends on `progress` alone; the card's index and the number of cards are ignored.
float SampleSwipeCard::UpdateSwipeProperties(float progress, int, int) {
    return SwipeList::BouncyPosition(progress, 0.1f, 0.3f, -0.5f);
}

void SampleLongList::OnCreated() {
    SceneObject& root = Owner();
    // The 1600 by 900 size applies only when the root has no rect; an authored one keeps its own
    // size.
    if (root.Get<engine::ui::UiRect>() == nullptr) root.Add<engine::ui::UiRect>().sizeDelta = {1600, 900};

    // The vertical list: 1,000 rows, header, footer, a scroll bar and multi-selection.
    SceneObject& rowsObject = Child(root, "Rows", {400, 600}, {-500, 0});
    // The object stays inactive until its blueprint, gap, header, footer and scroll bar are set,
    // so the list never becomes active half configured. The strip, the swipe list and the ribbon
    // below follow the same pattern.
    rowsObject.SetActive(false);
    rowsObject.Add<engine::ui::UiGraphic>().color = {0, 0, 0, 0.2f};
    SceneObject& bar = Child(root, "RowsBar", {20, 600}, {-280, 0});
    auto& scrollBar = bar.Add<engine::ui::ScrollBar>();
    scrollBar.direction = engine::ui::BarDirection::TopToBottom;
    rows = &rowsObject.Add<SampleLongRows>();
    // The template row is itself a child of the list's object, as are the header and footer.
    rows->blueprint = &RowTemplate(rowsObject, {400, 60});
    rows->gap = 4;
    rows->header = Child(rowsObject, "Header", {400, 40}).Get<engine::ui::UiRect>();
    rows->footer = Child(rowsObject, "Footer", {400, 40}).Get<engine::ui::UiRect>();
    rows->scrollbar = &scrollBar;
    rowsObject.SetActive(true);

    // The horizontal list of centred tiles.
    SceneObject& stripObject = Child(root, "Strip", {600, 120}, {200, 300});
    stripObject.SetActive(false);
    stripObject.Add<engine::ui::UiGraphic>().color = {0, 0, 0, 0.2f};
    strip = &stripObject.Add<VirtualScrollList<SampleLongRow, int>>();
    strip->orientation = VirtualScrollList<SampleLongRow, int>::Orientation::Horizontal;
    strip->align = VirtualScrollList<SampleLongRow, int>::Align::Center;
    strip->gap = 10;
    strip->blueprint = &RowTemplate(stripObject, {100, 80});
    stripObject.SetActive(true);

    // The swipe list: three cards placed by the bouncy easing, with dots.
    SceneObject& dotsObject = Child(root, "Dots", {300, 20}, {200, -120});
    SceneObject& dot = Child(dotsObject, "Dot", {16, 16});
    dot.Add<engine::ui::SpriteImage>();
    auto& icon = dot.Add<SimpleIconView>();
    dots = &dotsObject.Add<DotScrollbar>();
    // The dot view has to exist before the dot bar can refer to it, and the dot bar before the
    // swipe list takes it as its scroll bar.
    dots->list.view = &icon;
    SceneObject& swipeObject = Child(root, "Swipe", {600, 200}, {200, 50});
    swipeObject.SetActive(false);
    SceneObject& card = Child(swipeObject, "Card", {300, 200});
    // The preferred size repeats the card's rect size, so the two should change together.
    card.Add<engine::ui::LayoutHints>().SetPreferred({300, 200});
    card.Add<engine::ui::UiGraphic>();
    card.Add<SampleSwipeCard>();
    swipe = &swipeObject.Add<SwipeList>();
    swipe->element = card.Get<engine::ui::UiRect>();
    swipe->scrollbar = dots;
    swipeObject.SetActive(true);

    // The gradient at 45°.
    gradient = &Child(root, "Gradient", {200, 200}, {600, -300}).Add<GradientImage>();
    gradient->direction = GradientDirection::Angle;
    gradient->angleDegree = 45;
    // The colour runs from blue at 0 through yellow at 0.5 to red at 1.
    gradient->gradient = engine::math::ColorGradient(
        {{{0.1f, 0.2f, 0.8f, 1}, 0}, {{0.9f, 0.9f, 0.2f, 1}, 0.5f}, {{0.9f, 0.2f, 0.1f, 1}, 1}}, {});

    // The typing label and the ribbon.
    typing = &Child(root, "Typing", {600, 60}, {200, -300}).Add<LText>();
    // The helper is built on this label, so the label must be created first.
    typer = std::make_unique<TypingTextHelper>(*typing);
    SceneObject& ribbonObject = Child(root, "Ribbon", {600, 80}, {0, 400});
    ribbonObject.SetActive(false);
    ribbon = &ribbonObject.Add<NotificationWidget>();
    ribbon->ribbon = &ribbonObject.Add<engine::ui::UiGraphic>();
    ribbon->text = &Child(ribbonObject, "Message", {600, 80}).Add<LText>();
    ribbon->colors = {{0.2f, 0.7f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.7f, 0.1f, 1}};
    ribbonObject.SetActive(true);
    UIScreen<>::OnCreated();
}

korv::Task<void> SampleLongList::OnOpen() {
    // The rows read "Row 1" to "Row 1000", since Numbers counts from 1.
    if (rows != nullptr) rows->SetData(Numbers(1000));
    if (strip != nullptr) strip->SetData(Numbers(50), 25);
    if (swipe != nullptr) swipe->SetData<int>(Numbers(5));
    if (typer != nullptr) {
        // The same text goes to both calls, so an edit to one must be made to the other. U+2060 is
        // the zero-width word joiner and takes no visible space.
        typer->PreSetText("Welcome home.\u2060 Your lists are ready.");
        // The typing routine needs a GUI context to run on; without one, only PreSetText has been
        // applied.
        if (GuiContext* context = GuiContext::Existing()) {
            context->routines().Start(*this, typer->TypingTextEnumerator("Welcome home.\u2060 Your lists are ready."));
        }
    }
    if (ribbon != nullptr) ribbon->Show("Collection updated", 3, NotificationColor::Updated);
    return UIScreen<>::OnOpen();
}

void RegisterSampleLongListTypes(engine::content::ContentTypes& types) {
    types.Component<SampleLongList>("SampleLongList");
    types.Component<SampleLongRow>("SampleLongRow");
}

}  // namespace tamrows::client
