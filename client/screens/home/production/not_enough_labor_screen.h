#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The small screen that explains a power shortage of a craft building: the power it needs, the
// free and the total power, and the way to the power station. Its confirm button closes it with
// true, its take button runs the power-station hint and leaves it open. Main thread.
class NotEnoughLaborScreen : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<int> NotEnoughPowerText =
        "Освободите другие *крафты* или получите дополнительную мощность в оке *Электростанции*";
    static korv::localization::StaticKeyClass KeyClass();

    // Never set; kept for the authored screen.
    std::int32_t cash = 0;
    engine::core::ObjectRef<LText> message;
    engine::core::ObjectRef<LText> powerText;
    engine::core::ObjectRef<LText> neededPower;
    engine::core::ObjectRef<LText> freePower;
    engine::core::ObjectRef<LText> totalPower;
    // The confirm and take buttons.
    engine::core::ObjectRef<engine::core::SceneObject> confirmButton;
    engine::core::ObjectRef<engine::core::SceneObject> takeButton;

    bool fadeTopScreen() const override { return true; }

    // Opens the screen filled for the building (its power need against the CraftRecipes power).
    static GUIPromise<NotEnoughLaborScreen> ConfirmPaidLabor(const std::shared_ptr<configs::CraftBuildingData>& building);
    void Fill(const configs::CraftBuildingData& building);
    void Confirm() { CloseWithResult(true); }
    // The power-station guidance hint; the screen stays open.
    void OnTakeButtonClicked();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NotEnoughLaborScreen, (), (message, powerText, neededPower, freePower, totalPower, confirmButton, takeButton), (),
                         ())

private:
    ButtonClickListener confirmClick_, takeClick_;
};

}  // namespace tamrows::client
