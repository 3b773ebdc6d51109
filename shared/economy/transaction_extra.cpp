/*
 * Copies a transaction's detail, id and dollar cost into a plain record and returns its JSON text.
 */
#include "shared/economy/transaction_extra.h"

namespace tamrows {

std::string TransactionExtra::GetDetails() const {
    TransactionDetails details;
    details.detail = detail;
    details.transactionId = transactionId;
    details.costUsd = costUsd_;
    return korv::Serialization::SerializeToString(details, false);
}

}  // namespace tamrows
