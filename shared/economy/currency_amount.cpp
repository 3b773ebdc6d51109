#include "shared/economy/currency_amount.h"

#include "shared/framework/core/arithmetic.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_info.h"

namespace tamrows {

void CurrencyAmount::Award(std::int32_t amount, configs::CurrencyType type, const TransactionInfo& info) {
    const std::int32_t old = count;
    count = korv::WrapAdd(old, amount);
    float value = 0;
    if (info.extra && info.extra->purchase) value = info.extra->purchase->GetCurrencyValue(type) * info.extra->costUsd();
    // Nothing held before or after: there is no average to take, and 0/0 must never be stored.
    if (count == 0) return;
    cost = (value + cost * static_cast<float>(old)) / static_cast<float>(count);
}

void CurrencyAmount::Spend(std::int32_t amount, const TransactionInfo&) {
    if (count < amount) throw NotEnoughResourcesException();
    count -= amount;
}

}  // namespace tamrows
