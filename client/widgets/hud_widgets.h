#pragma once

#include <cstdint>

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// A HUD counter: while enabled it shows its amounts again on every change of the reservations
// or the inventory (ResourceFakeSystem's notification), and once on enabling. Main thread; needs
// a current profile with an Inventory module.
class BaseWidget : public engine::core::Component {
public:
    // Shows the current amounts.
    virtual void UpdateData() = 0;
    // The counter was clicked.
    virtual void OnClick() = 0;

    // Subscribes UpdateData and runs it.
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Subscribes and updates (what enabling does).
    void Subscribe();

private:
    bool subscribed_ = false;
};

// The displayed premium cash; a click opens the bank unless a tutorial runs.
class CashWidget : public BaseWidget {
public:
    engine::core::ObjectRef<LText> amount;
    void UpdateData() override;
    void OnClick() override;
};
BOOST_DESCRIBE_STRUCT(CashWidget, (), (amount))

// The displayed money; a click opens the money packages unless a tutorial runs.
class MoneyWidget : public BaseWidget {
public:
    engine::core::ObjectRef<LText> amount;
    void UpdateData() override;
    void OnClick() override;
};
BOOST_DESCRIBE_STRUCT(MoneyWidget, (), (amount))

// The displayed web tokens, shown (and listening) only where the player may use them; a click
// opens the web-token box.
class WebTokensWidget : public BaseWidget, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> visibleGroup;
    engine::core::ObjectRef<LText> amount;
    void UpdateData() override;
    void OnClick() override;
    void OnPointerClick(engine::ui::PointerData&) override { OnClick(); }
    // `visibleGroup` follows WebTokensConfig::IsAvailable; only then the counter subscribes.
    void OnEnabled() override;
};
BOOST_DESCRIBE_STRUCT(WebTokensWidget, (), (visibleGroup, amount))

// The displayed bonus points of the player's account bonus (TamrowerPoints stacks). A click does
// nothing: the HUD's bonus button opens the bonus screen.
class TamrowerPointsWidget : public BaseWidget {
public:
    engine::core::ObjectRef<LText> amount;
    void UpdateData() override;
    void OnClick() override {}
};
BOOST_DESCRIBE_STRUCT(TamrowerPointsWidget, (), (amount))

// The level and the displayed experience towards the next one; a click tells how much is missing.
class LevelWidget : public BaseWidget {
public:
    static inline korv::localization::Lkey<std::int32_t> LevelTooltip =
        "Набери еще [count] опыта для перехода на следующий уровень";
    static inline korv::localization::Lkey<> LevelTooltipMax = "Достигнут максимальный уровень";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> level;
    ProgressBar experience;

    void UpdateData() override;
    // A text tooltip on the right of the widget: the experience still needed, or the top level.
    void OnClick() override;
    // The tooltip's text.
    korv::localization::LStringPtr TooltipText() const;
};
BOOST_DESCRIBE_STRUCT(LevelWidget, (), (level, experience))

}  // namespace tamrows::client
