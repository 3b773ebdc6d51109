#include "shared/localization/plain_lkey.h"

#include "shared/localization/locale.h"

namespace korv::localization {

std::optional<std::string> Lkey<>::Text() const { return Locale::GetRawLocalization(data_->key, data_->placeholder); }

}  // namespace korv::localization
