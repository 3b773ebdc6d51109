#pragma once

#include <string>

#include <boost/describe.hpp>

#include "client/gui/components/carousel_view.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/components/multi_list_builder.h"
#include "client/gui/components/reorderable_list.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

// A card of the sample carousel: its title shows the item.
class SampleCard final : public engine::core::Component, public IDataView<std::string> {
public:
    engine::core::ObjectRef<LText> title;
    void SetData(std::string data) override;
    using IDataView<std::string>::SetData;
};
BOOST_DESCRIBE_STRUCT(SampleCard, (), (title))

class SampleCarousel final : public CarouselView<std::string, SampleCard> {};
BOOST_DESCRIBE_STRUCT(SampleCarousel, (), (a, b, swapDelay, initialDelay, counterGroup, counter))

// A keyed row of the sample reorderable list: its label shows the key.
class SampleRow final : public ReorderableListElement<std::string> {
public:
    engine::core::ObjectRef<LText> label;
    void SetData(const std::string& data) override;
};
BOOST_DESCRIBE_STRUCT(SampleRow, (), (label))

class SampleRows final : public ReorderableList<SampleRow, std::string> {};
BOOST_DESCRIBE_STRUCT(SampleRows, (), (viewBlueprint))

// A numbered tile of the sample paged lists.
class SampleTile final : public engine::core::Component, public IDataView<int> {
public:
    engine::core::ObjectRef<LText> label;
    void SetData(int data) override;
    using IDataView<int>::SetData;
};
BOOST_DESCRIBE_STRUCT(SampleTile, (), (label))

// The sample screen of the lists: a carousel of three cards swapping with "swapAB" and "swapBA",
// a reorderable list of keyed rows, a scroll list with arrows, dots and an automatic scroll, a
// tool bar and a multi-list built from two prototypes ("Card" and "Banner"). Its scene is listed
// in the singletons catalogue under its full type name. While the engine's rect is not an
// authored type, the screen gives its objects their rects when it is created, before the lists.
class SampleLists final : public UIScreen<> {
public:
    engine::core::ObjectRef<SampleCarousel> carousel;
    engine::core::ObjectRef<SampleRows> rows;
    engine::core::ObjectRef<FixedElementScrollList> offers;
    engine::core::ObjectRef<ToolList> tools;
    engine::core::ObjectRef<engine::core::SceneObject> multiContainer;
    engine::core::ObjectRef<engine::core::SceneObject> cardPrototype;
    engine::core::ObjectRef<engine::core::SceneObject> bannerPrototype;

    // The multi-list: items starting with "!" are banners, the others cards.
    class Entries final : public MultiList<std::string> {
    public:
        engine::core::ObjectRef<engine::core::SceneObject> card, banner;

    protected:
        void AddElement(const std::string& item) override;
    };
    Entries entries;

    void OnCreated() override;
    korv::Task<void> OnOpen() override;
};
BOOST_DESCRIBE_STRUCT(SampleLists, (), (carousel, rows, offers, tools, multiContainer, cardPrototype, bannerPrototype))

// Registers the sample lists' component types; RegisterGuiSampleTypes calls it.
void RegisterSampleListTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
