#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// The screen tooltip of the resources a quest asks for: a title, a message and the stacks, with
// a move-to button that closes it with true (the caller acts on that). Main thread.
class QuestResourcesTooltip
    : public GlobalToolTip,
      public IDataView<std::tuple<korv::localization::LStringPtr, korv::localization::LStringPtr, std::vector<configs::ItemStack>>> {
public:
    using Data = std::tuple<korv::localization::LStringPtr, korv::localization::LStringPtr, std::vector<configs::ItemStack>>;

    engine::core::ObjectRef<LText> title;
    engine::core::ObjectRef<LText> message;
    ItemStackList resourcesList;

    // Opens it at the template's own position.
    static GUIPromise<QuestResourcesTooltip> Show(korv::localization::LStringPtr title, korv::localization::LStringPtr message,
                                                  std::vector<configs::ItemStack> items, engine::ui::UiRect* target,
                                                  engine::core::SceneObject* container = nullptr);
    void SetData(Data data) override;
    void MoveToButtonClick() { CloseWithResult(true); }

    BOOST_DESCRIBE_CLASS(QuestResourcesTooltip, (GlobalToolTip), (title, message, resourcesList), (), ())
};

// An in-place tooltip of rewards. Main thread.
class RewardTooltip : public InlineTooltip {
public:
    ItemStackList rewardsList;

    // Rewards with their amounts (a dictionary's entries, in its order): each stack with that amount.
    void Show(const std::vector<std::pair<configs::ItemStack, std::int32_t>>& rewards);
    void Show(const std::vector<configs::ItemStack>& rewards);
    void ShowAt(const std::vector<configs::ItemStack>& rewards, engine::ui::UiRect& target);
    using InlineTooltip::Show;
    using InlineTooltip::ShowAt;

    BOOST_DESCRIBE_CLASS(RewardTooltip, (InlineTooltip), (rewardsList), (), ())
};

}  // namespace tamrows::client
