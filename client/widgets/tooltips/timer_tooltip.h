#pragma once

#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

class EntityController;

// A panel over a map entity counting down to a moment, with a header, an optional message and
// optional item stacks; it closes itself when the countdown runs out. It does not move the
// camera. Main thread.
class TimerTooltip : public EntityTooltip<> {
public:
    engine::core::ObjectRef<LText> header, message, timer;
    ItemStackList items;

    TimerTooltip() = default;
    TimerTooltip(const TimerTooltip& other)
        : EntityTooltip<>(other), header(other.header), message(other.message), timer(other.timer), items(other.items) {}

    // Opens (or updates) the tooltip in the entity's world UI container, left where it stands
    // among the containers, and fills it. `message` none hides the message, `items` none the
    // items' container. An empty promise without a container.
    static GUIPromise<TimerTooltip> Show(EntityController& entity, korv::Timestamp time,
                                         korv::localization::LStringPtr header, korv::localization::LStringPtr message,
                                         std::optional<std::vector<configs::ItemStack>> items);
    // The time left until `time`; the tooltip closes when it runs out.
    void SetData(korv::Timestamp time);
    void SetData(korv::Timestamp time, korv::localization::LStringPtr headerText, korv::localization::LStringPtr messageText,
                 const std::optional<std::vector<configs::ItemStack>>& stacks);

    BOOST_DESCRIBE_CLASS(TimerTooltip, (), (header, message, timer, items), (), ())
};

// The time left until a moment, shown over a map entity (no callback at the end). Main thread.
class TimerIcons : public UIObject {
public:
    engine::core::ObjectRef<LText> timer;

    TimerIcons() = default;
    TimerIcons(const TimerIcons& other) : UIObject(other), timer(other.timer) {}

    void SetData(korv::Timestamp time);

    BOOST_DESCRIBE_CLASS(TimerIcons, (), (timer), (), ())
};

// A timer that stays over an entity, showing the time left until its expiry in the default
// format. Main thread.
class PermanentTimerEntityUi : public engine::core::Component {
public:
    engine::core::ObjectRef<LText> timer;

    void SetTimer(korv::Timestamp expire);
};
BOOST_DESCRIBE_STRUCT(PermanentTimerEntityUi, (), (timer))

}  // namespace tamrows::client
