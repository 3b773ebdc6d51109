#pragma once

#include <cstdint>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The screen tooltip of the production power a building needs: the power needed against the
// free power (in green when it is enough, else red) and the total. Closes with true when the
// player asks for more power. Main thread.
class PowerTooltip : public GlobalToolTip, public IDataView<std::pair<std::int32_t, korv::localization::LStringPtr>> {
public:
    // (power needed, the building's name).
    using Data = std::pair<std::int32_t, korv::localization::LStringPtr>;
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    static inline Lkey<int> PowerTooltipEnoughTitle = "*Мощность* нужна для запуска производства";
    static inline Lkey<int> PowerTooltipNotEnoughTitle = "У вас не достаточно *Мощности* для запуска производства";
    static inline Lkey<korv::localization::LStringPtr> PowerNeededText = "Мощности для запуска *[0]* требуется:";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> title;
    engine::core::ObjectRef<LText> powerText;
    engine::core::ObjectRef<LText> neededPower;
    engine::core::ObjectRef<LText> freePower;
    engine::core::ObjectRef<LText> totalPower;
    engine::math::Color availableColor = engine::math::Color32{104, 177, 22, 255}.ToColor();
    engine::math::Color unavailableColor = engine::math::Color32{241, 98, 55, 255}.ToColor();

    static GUIPromise<PowerTooltip> Show(std::int32_t powerNeeded, korv::localization::LStringPtr buildingName,
                                         engine::ui::UiRect* target, engine::core::SceneObject* container = nullptr,
                                         TooltipPosition position = ToolTipLike::UseDefault);
    // Reads the craft recipes' free and total power (nothing shown without a current profile).
    void SetData(Data data) override;
    void OnGetPowerButtonClick() { CloseWithResult(true); }

    BOOST_DESCRIBE_CLASS(PowerTooltip, (GlobalToolTip),
                         (title, powerText, neededPower, freePower, totalPower, availableColor, unavailableColor), (), ())
};

}  // namespace tamrows::client
