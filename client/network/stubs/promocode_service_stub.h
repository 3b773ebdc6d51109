#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "shared/contracts/promo_codes.h"

namespace quarnel::zeph {

// The promo-code service of local play: any code of exactly CODE_LENGTH characters is a valid code
// of type 1. Adding and deleting codes are the base stub's. Stateless, any thread.
class PromocodeServiceStub final : public promocodes::PromoCodeServiceStub {
public:
    // Characters counted as UTF-16 code units.
    static constexpr std::size_t CODE_LENGTH = 9;

    // UsageSucceeded true and PromoCodeType 1 for a present code of CODE_LENGTH characters;
    // otherwise false and 0.
    korv::Task<std::shared_ptr<promocodes::UsePromoCodeResult>> UsePromoCode(std::optional<std::string> code,
                                                                             CancellationToken cancellationToken) override;
};

}  // namespace quarnel::zeph
