#pragma once

#include <memory>

#include "shared/localization/lstring.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client::detail {

// The key as a shared text handle (the copy shares the key object, so a later key pass shows).
inline korv::localization::LStringPtr KeyText(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

}  // namespace tamrows::client::detail
