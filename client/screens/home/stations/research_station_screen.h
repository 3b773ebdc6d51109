#pragma once

#include <boost/describe.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

class ResearchStationScreen;

// One entry of the research catalogue: what it produces, its name and its duration; the research
// button shows the entry's cost. Main thread.
class ResearchItemView : public BoundView<ResearchStationScreen>,
                         public IDataView<configs::ResearchStationData::ResearchItem> {
public:
    engine::core::ObjectRef<ItemStackView> itemView;
    engine::core::ObjectRef<LText> itemName;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::ui::Button> button;

    const configs::ResearchStationData::ResearchItem& item() const { return item_; }
    using IDataView<configs::ResearchStationData::ResearchItem>::SetData;
    void SetData(configs::ResearchStationData::ResearchItem entry) override;
    // The owner's cost tooltip for this entry, next to this view.
    void OnResearchButtonClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ResearchItemView, (), (itemView, itemName, timer, button), (), ())

private:
    configs::ResearchStationData::ResearchItem item_;
    ButtonClickListener click_;
};

// The cost of one entry inside the research screen, with the start button, which works only
// while every cost stack is held in full. Main thread.
class ResearchStationCostTooltip : public InlineTooltip {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> ResearchCostText = "Стоимость заказа [0]";

    engine::core::ObjectRef<LText> title;
    SimpleList<ItemStackViewHelp> cost;
    engine::core::ObjectRef<engine::ui::Button> button;

    const configs::ResearchStationData::ResearchItem& data() const { return data_; }
    // Binds the entry and shows the tooltip next to the target.
    void Show(const configs::ResearchStationData::ResearchItem& entry, engine::ui::UiRect& target);
    void SetData(const configs::ResearchStationData::ResearchItem& entry);
    // Starts the entry's research on the owning screen, then closes.
    void OnStartButtonClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ResearchStationCostTooltip, (InlineTooltip), (title, cost, button), (), ())

private:
    configs::ResearchStationData::ResearchItem data_;
    engine::core::ObjectRef<ResearchStationScreen> screen_;
    ButtonClickListener click_;
};

// The research catalogue: every entry of the station's list; an entry's cost tooltip starts its
// research, after which a box counts down to the result and the catalogue closes. It keeps no
// state of the station: it redraws from the catalogue on opening. Main thread.
class ResearchStationScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> TooltipText = "[0] будет готов через:";
    static inline korv::localization::Lkey<> TooltipTitle = "Спасибо за заказ!";
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<ResearchItemView> items;
    engine::core::ObjectRef<ResearchStationCostTooltip> costTooltip;

    static GUIPromise<ResearchStationScreen> Show();

    bool fadeTopScreen() const override { return true; }

    void ShowCost(const configs::ResearchStationData::ResearchItem& entry, engine::ui::UiRect& target);
    // Sends ResearchStation.Start for the entry under the screen lock; on success the result drops
    // from the screen, the countdown box opens and the screen closes.
    void StartResearch(const configs::ResearchStationData::ResearchItem& entry);
    korv::Task<void> Start(configs::ResearchStationData::ResearchItem entry);

    void OnCreated() override;
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(ResearchStationScreen, (), (items, costTooltip), (), ())
};

void RegisterResearchStationScreenTypes(engine::content::ContentTypes& types);
void RegisterResearchStationScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
