#pragma once

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/gui_services.h"
#include "client/widgets/item_stack_view.h"

namespace tamrows::client {

class ResourceFake;

// The pooled list of item stack views every screen fills with a sequence of stacks
// (UIUtilities::SetData or SetData); each element shows its stack through the element's own
// SetData, so subclasses of the view keep their behaviour. Main thread.
class ItemStackList : public SimpleList<ItemStackView> {
public:
    ItemStackList() = default;
    // A list of copies of the element view template.
    explicit ItemStackList(ItemStackView* viewTemplate) : SimpleList<ItemStackView>(viewTemplate, nullptr) {}

    // The shown stacks fly off as reward icons from their views over `reservation`, each view
    // hidden once its icon is out (RewardIcons' list form).
    void SpawnRewards(const std::shared_ptr<ResourceFake>& reservation) const;

    BOOST_DESCRIBE_CLASS(ItemStackList, (SimpleList<ItemStackView>), (), (), ())
};

// An item-stack list held by the object it fills (a screen's items container). Main thread.
class ItemStackListView : public engine::core::Component {
public:
    ItemStackList list;

    // One element per stack, in order.
    void SetData(const std::vector<configs::ItemStack>& stacks) { list.SetData(stacks); }
    // The list of `container`: its own ItemStackListView, else a new one over the first item stack
    // view below it (inactive ones included); null when there is neither.
    static ItemStackListView* Of(engine::core::SceneObject& container);
};
BOOST_DESCRIBE_STRUCT(ItemStackListView, (), (list))

// Installs the widgets' slots of the screen framework (the message box's item list). Start-up,
// after the GUI services are in place.
void InstallWidgetGuiServices(GuiServices& services);

}  // namespace tamrows::client
