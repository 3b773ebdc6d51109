#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/debug_click_handler.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lstring.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

// An icon and a count text; either may be absent. Main thread.
class SimpleItemView : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> count;

    // The icon's object is active iff a sprite is given and shows it; the count shows `text`.
    virtual void SetData(const engine::render::Sprite* sprite, korv::localization::LStringPtr text);
};
BOOST_DESCRIBE_STRUCT(SimpleItemView, (), (icon, count))

// The one view of an ItemStack every screen, tooltip and list uses: the stack's icon and a count
// whose meaning is the view's mode. In the counting modes it refreshes itself on every change of
// the reservations while enabled. Subclasses override SetData(ItemStack). Main thread; needs a
// current profile with an Inventory module for the counting modes.
class ItemStackView : public SimpleItemView, public IDataView<configs::ItemStack>, public IDebugClickHandler {
public:
    // What the count text shows.
    enum class ViewMode : std::int32_t {
        // The stack's amount (empty for one non-persistent map entity).
        Amount = 0,
        // No count.
        Icon = 1,
        // The real inventory count against the amount, coloured when short.
        Required = 2,
        // The displayed inventory count (less the reservations).
        Inventory = 3,
        // As Required, the count asked for the stack with amount 0.
        RequiredExpeditionItemConsumer = 4,
    };
    BOOST_DESCRIBE_NESTED_ENUM(ViewMode, Amount, Icon, Required, Inventory, RequiredExpeditionItemConsumer)
    static constexpr engine::math::Color kNotEnoughColor{0.874f, 0.286f, 0.106f, 1};

    ViewMode mode = ViewMode::Amount;
    // Counts from 1,001 are shortened to thousands or millions.
    bool reduceCount = true;
    // The colour of the have value while the player has less than the amount.
    engine::math::Color notEnoughColor = kNotEnoughColor;

    // The stack shown (Nothing before the first SetData).
    const configs::ItemStack& stack() const { return stack_; }
    // The view listens to reservation changes.
    bool subscribed() const { return subscribed_; }

    using SimpleItemView::SetData;
    // Shows the stack: Nothing hides the whole view; otherwise its icon and the count by mode.
    void SetData(configs::ItemStack stack) override;
    using IDataView<configs::ItemStack>::SetData;
    // Shows one of the item.
    virtual void SetData(const configs::ItemData& item);
    // Shows the icon and clears the count.
    void SetIcon(const std::shared_ptr<Icon>& value);
    // One reward: it; two with experience beside something else: the other; otherwise the global
    // gift icon.
    void SetRewardsOrIcon(std::span<const configs::ItemStack> rewards);
    // Shows the stored stack again (nothing for Nothing).
    void Refresh();
    // The have-and-need text: counts from 1,000,000 as millions with `reduceCount` (else in full),
    // 1,001 to 999,999 as thousands with `reduceCount`, the rest in full; shortened counts are
    // divided in single precision and rounded to one decimal, halves to even. The amount is
    // never shortened.
    korv::localization::LStringPtr ReducedCount(std::int32_t invCount, std::int32_t amount) const;

    // Developer builds with a test account: awards a million of the stack, or with the left
    // Control key held spends the whole inventory count of it. Always handled.
    bool HandleDebugClick(ICheatInterface* cheats) override;

    // Subscribes Refresh to the reservation changes in the counting modes.
    void OnEnabled() override;
    // Ends that subscription.
    void OnDisabled() override;

protected:
    // Whether the mode counts the inventory (and so follows the reservations).
    bool CountingMode() const;

private:
    configs::ItemStack stack_;
    bool subscribed_ = false;
};
BOOST_DESCRIBE_STRUCT(ItemStackView, (SimpleItemView), (mode, reduceCount, notEnoughColor))

}  // namespace tamrows::client
