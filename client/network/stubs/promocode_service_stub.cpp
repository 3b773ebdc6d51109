#include "client/network/stubs/promocode_service_stub.h"

#include <cstdint>

#include "client/network/stubs/detail/completed.h"

namespace quarnel::zeph {
namespace {

// The UTF-16 length of UTF-8 text: one unit per character, two for those beyond the basic plane.
std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

}  // namespace

korv::Task<std::shared_ptr<promocodes::UsePromoCodeResult>> PromocodeServiceStub::UsePromoCode(std::optional<std::string> code,
                                                                                               CancellationToken) {
    auto result = std::make_shared<promocodes::UsePromoCodeResult>();
    const bool valid = code && Utf16Length(*code) == CODE_LENGTH;
    result->UsageSucceeded = valid;
    result->PromoCodeType = valid ? 1 : 0;
    return detail::Done<std::shared_ptr<promocodes::UsePromoCodeResult>>(std::move(result));
}

}  // namespace quarnel::zeph
