#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/contracts/errors.h"
#include "shared/contracts/time_types.h"
#include "shared/framework/core/task.h"

// The promo-code service contract: creating, redeeming and deleting codes, with the stub that
// local play derives from.
namespace quarnel::promocodes {

struct CreatePromoCodeRequest {
    std::optional<std::string> Code;
    // How long the code stays valid.
    TimeSpan Ttl{};
    // How many uses the code allows.
    std::int32_t UsageLimit = 0;
    // A number that the redeeming feature interprets.
    std::int32_t PromoCodeType = 0;
};

struct SavePromoCodeResult {
    std::optional<std::string> PromoCode;
    bool SaveSucceeded = false;
    // Why saving failed; absent on success.
    std::optional<std::string> ErrorDetails;
};

struct UsePromoCodeResult {
    bool UsageSucceeded = false;
    std::int32_t PromoCodeType = 0;
};

class PromoCodeException : public ApplicationException {
public:
    PromoCodeException() : ApplicationException("") {}
    explicit PromoCodeException(const std::string& message, std::exception_ptr inner = nullptr)
        : ApplicationException(message, std::move(inner)) {}
};

// A code the service does not know.
class PromoCodeNotFoundException : public PromoCodeException {
public:
    using PromoCodeException::PromoCodeException;
};

using SaveResults = std::vector<std::shared_ptr<SavePromoCodeResult>>;

class IPromoCodeService {
public:
    virtual ~IPromoCodeService() = default;
    // One result per request, in request order.
    virtual korv::Task<SaveResults> AddPromoCodes(std::vector<CreatePromoCodeRequest> requests,
                                                  CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<UsePromoCodeResult>> UsePromoCode(std::optional<std::string> code,
                                                                         CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> DeletePromoCode(std::optional<std::string> code, CancellationToken cancellationToken) = 0;
};

// Stores nothing and never fails: every code saves, every use succeeds with type 0, deleting does
// nothing. Its operations may be overridden.
class PromoCodeServiceStub : public IPromoCodeService {
public:
    korv::Task<SaveResults> AddPromoCodes(std::vector<CreatePromoCodeRequest> requests,
                                          CancellationToken cancellationToken) override;
    korv::Task<std::shared_ptr<UsePromoCodeResult>> UsePromoCode(std::optional<std::string> code,
                                                                 CancellationToken cancellationToken) override;
    korv::Task<void> DeletePromoCode(std::optional<std::string> code, CancellationToken cancellationToken) override;
};

}  // namespace quarnel::promocodes
