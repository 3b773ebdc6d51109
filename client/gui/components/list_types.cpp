/*
 * Makes the list components known to the content system: the descriptions name the members that
 * Boost.Describe lets other code enumerate, and the registration ties each type to a string name.
 * A member left out of its description stays out of reach by name.
 */
#include "client/gui/components/list_types.h"

#include <boost/describe.hpp>

#include "client/gui/components/dot_scrollbar.h"
#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/components/multi_list_builder.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

BOOST_DESCRIBE_STRUCT(SimpleIconView, (), (image))
BOOST_DESCRIBE_STRUCT(DotScrollbar, (), (list))
BOOST_DESCRIBE_STRUCT(FixedElementScrollList, (),
                      (navigateLeft, navigateRight, dots, displayElementCount, autoScrollTimer, sensitivity, switchAudio))
BOOST_DESCRIBE_STRUCT(ToolList, (), (elements, sensitivity, switchAudio))
BOOST_DESCRIBE_STRUCT(ListPlaceholder, (), (target))

void RegisterListTypes(engine::content::ContentTypes& types) {
    types.Component<SimpleIconView>("SimpleIconView");
    types.Component<DotScrollbar>("DotScrollbar");
    types.Component<FixedElementScrollList>("FixedElementScrollList");
    types.Component<ToolList>("ToolList");
    types.Component<ListPlaceholder>("ListPlaceholder");
    // The cast fixes the member's type to the one without parameters, which selects that overload
    // if the name has several.
    types.Invokable<DotScrollbar>("ChildClicked", static_cast<void (DotScrollbar::*)()>(&DotScrollbar::ChildClicked));
}

}  // namespace tamrows::client
