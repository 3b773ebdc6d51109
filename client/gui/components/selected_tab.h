#pragma once

#include <boost/describe.hpp>

#include "client/gui/components/pointer_components.h"
#include "client/gui/components/selection.h"

namespace tamrows::client {

// A tab that selects itself in the nearest ISelectionGroup<SelectedTab> above it: a select click
// makes it the group's selected tab, which deselects the previous one. Created deselected.
class SelectedTab : public Tab, public ISelectable {
public:
    void OnCreated() override { SetSelected(false); }
    void SelectClick() override { SelectionGroupExtensions::SetSelected(*this); }
    bool selected() const override { return Tab::selected(); }
    void SetSelected(bool value) override { Tab::SetSelected(value); }
};
BOOST_DESCRIBE_STRUCT(SelectedTab, (Tab), ())

}  // namespace tamrows::client
