#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offer_screens/infinity_offer_screen.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/offers/offer_base.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The endless offer paid with the offer's own token: the regular infinity offer screen with one
// unit of the token shown beside the chain and an inline tooltip that explains it. Main thread.
class TokenEndlessOfferScreen final : public InfinityOfferScreenRegular {
public:
    engine::core::ObjectRef<ItemStackView> tokenView;
    engine::core::ObjectRef<InlineTooltip> tokenTooltip;

    // Shows one of the offer's tokens (its special stack), then the infinity screen's binding.
    void SetData(std::shared_ptr<configs::OfferBase> data) override;
    using InfinityOfferScreenRegular::SetData;
    // Opens the token's tooltip (bound to a button in the layout).
    void ShowTooltip();

    BOOST_DESCRIBE_CLASS(TokenEndlessOfferScreen, (InfinityOfferScreenRegular), (tokenView, tokenTooltip), (), ())
};

// The factory's token-endless row (row 2, the generic open).
void RegisterTokenEndlessOfferScreenRow();
// The screen's component type (scene name "TokenEndlessOfferScreen"), its tooltip invokable
// "ShowTooltip" and its factory row.
void RegisterTokenEndlessOfferScreenTypes(engine::content::ContentTypes& types);
void RegisterTokenEndlessOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
