#include "client/network/stubs/promocode_service_stub.h"

#include "client/network/stubs/detail/completed.h"
#include "shared/framework/core/utf16_length.h"

namespace quarnel::zeph {

korv::Task<std::shared_ptr<promocodes::UsePromoCodeResult>> PromocodeServiceStub::UsePromoCode(std::optional<std::string> code,
                                                                                               CancellationToken) {
    auto result = std::make_shared<promocodes::UsePromoCodeResult>();
    const bool valid = code && korv::Utf16Length(*code) == CODE_LENGTH;
    result->UsageSucceeded = valid;
    result->PromoCodeType = valid ? 1 : 0;
    return detail::Done<std::shared_ptr<promocodes::UsePromoCodeResult>>(std::move(result));
}

}  // namespace quarnel::zeph
