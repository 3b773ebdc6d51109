#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/ui/pointer_data.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ExpeditionMerchant;

// The merchant's icon among the HUD's special icons (its template is one of the global content's
// `specialMainScreenIcons`): a tap opens the merchant screen of its merchant node. Main thread.
class MerchantHudIcon final : public CustomizableMainScreenIcon, public IDataView<std::shared_ptr<ExpeditionMerchant>> {
public:
    // The merchant's node behaviour shown.
    std::shared_ptr<ExpeditionMerchant> data;

    // MerchantScreen::Show for the merchant's node; nothing without a merchant node.
    void OnPointerClick(engine::ui::PointerData& pointer) override;
    using IDataView<std::shared_ptr<ExpeditionMerchant>>::SetData;
    void SetData(std::shared_ptr<ExpeditionMerchant> merchant) override { data = std::move(merchant); }

    BOOST_DESCRIBE_CLASS(MerchantHudIcon, (CustomizableMainScreenIcon), (), (), ())
};

}  // namespace tamrows::client
