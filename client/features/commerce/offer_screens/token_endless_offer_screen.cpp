/*
 * Binds an offer to the infinity screen while showing a single unit of its token, and registers
 * the screen with reflection, the content types and the offer screen factory, whose row creates
 * it.
 */
#include "client/features/commerce/offer_screens/token_endless_offer_screen.h"

#include <utility>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "engine/content/content_types.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

void TokenEndlessOfferScreen::SetData(std::shared_ptr<configs::OfferBase> data) {
    if (ItemStackView* token = tokenView.Get()) {
        // A null offer puts the None stack in the view; otherwise the amount is fixed at 1,
        // whatever the offer.
        token->SetData(data != nullptr ? configs::ItemStack::Special(data.get(), 1) : configs::ItemStack::None);
    }
    // Comes last because the move gives data away, and the token line above still reads it.
    InfinityOfferScreenRegular::SetData(std::move(data));
}

void TokenEndlessOfferScreen::ShowTooltip() {
    if (InlineTooltip* tooltip = tokenTooltip.Get()) tooltip->Show();
}

void RegisterTokenEndlessOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<TokenEndlessOfferScreen>("TokenEndlessOfferScreen", "tamrows::client::TokenEndlessOfferScreen");
}

void RegisterTokenEndlessOfferScreenRow() {
    OfferScreenFactory::Register(OfferScreenFactory::Row::TokenEndless,
                                 OfferScreenFactory::Generic<TokenEndlessOfferScreen, configs::OfferBase>());
}

void RegisterTokenEndlessOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<TokenEndlessOfferScreen>("TokenEndlessOfferScreen");
    types.Invokable<TokenEndlessOfferScreen>("ShowTooltip", &TokenEndlessOfferScreen::ShowTooltip);
    RegisterTokenEndlessOfferScreenRow();
}

}  // namespace tamrows::client
