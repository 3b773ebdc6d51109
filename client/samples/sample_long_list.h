#pragma once

#include <boost/describe.hpp>

#include <memory>
#include <vector>

#include "client/gui/components/gradient_graphics.h"
#include "client/gui/components/swipe_list.h"
#include "client/gui/components/virtual_scroll_list.h"
#include "client/gui/components/virtual_scroll_list_state.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/gui/text/typing_text_helper.h"
#include "client/presentation/notification_widget.h"
#include "engine/content/content_types.h"
#include "engine/ui/scroll_view.h"

namespace tamrows::client {

// A numbered row of the sample virtual lists, selectable.
class SampleLongRow final : public engine::core::Component, public IDataView<int>, public ISelectable {
public:
    engine::core::ObjectRef<LText> label;
    bool isSelected = false;
    void SetData(int data) override;
    using IDataView<int>::SetData;
    bool selected() const override { return isSelected; }
    void SetSelected(bool value) override { isSelected = value; }
};
BOOST_DESCRIBE_STRUCT(SampleLongRow, (), (label))

// The sample's long list: its rows keep their selection while scrolled out.
class SampleLongRows final : public VirtualScrollList<SampleLongRow, int> {
public:
    VirtualScrollListMultiSelection<SampleLongRow, int> multiSelection{*this};
    TemporaryState* tempStateContainer() override { return &multiSelection; }
};

// A card of the sample swipe list, placed by the bouncy easing.
class SampleSwipeCard final : public engine::core::Component, public IDataView<int>, public ISwipeView {
public:
    int shown = -1;
    void SetData(int data) override { shown = data; }
    using IDataView<int>::SetData;
    float UpdateSwipeProperties(float progress, int index, int count) override;
};

// The sample screen of the long lists, built in code under its object when created: a vertical
// virtual list of 1,000 rows with header, footer, scroll bar and multi-selection; a horizontal one
// of centred tiles; a swipe list with dots over cards placed by BouncyPosition; a gradient image at
// 45°; a typing label; and a ribbon. Its scene is listed in the singletons catalogue.
class SampleLongList final : public UIScreen<> {
public:
    SampleLongRows* rows = nullptr;
    VirtualScrollList<SampleLongRow, int>* strip = nullptr;
    SwipeList* swipe = nullptr;
    DotScrollbar* dots = nullptr;
    GradientImage* gradient = nullptr;
    LText* typing = nullptr;
    NotificationWidget* ribbon = nullptr;
    std::unique_ptr<TypingTextHelper> typer;

    void OnCreated() override;
    korv::Task<void> OnOpen() override;
};
BOOST_DESCRIBE_STRUCT(SampleLongList, (), ())

// Registers the long list screen's type; RegisterGuiSampleTypes calls it.
void RegisterSampleLongListTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
