#include "shared/configs/catalog/progression/invitations.h"

#include "shared/framework/extended/build_version.h"

namespace tamrows::configs {

const std::string& InvitationData::activeLink() const noexcept { return korv::BuildVersion::Chinese ? linkChina : link; }

}  // namespace tamrows::configs
