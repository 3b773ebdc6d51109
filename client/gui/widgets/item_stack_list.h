#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/widgets/item_stack_view.h"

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
};
// Authored as a member of its owner (the list's own fields).
BOOST_DESCRIBE_STRUCT(ItemStackList, (SimpleList<ItemStackView>), ())

}  // namespace tamrows::client
