/*
 * Treats the helper's stored id as the login state; an empty id counts as none.
 */
#include "client/sdk/plugins/wrappers/google_sign_in_impl.h"

namespace tamrows::client {

bool GoogleSignInImpl::IsLoggedIn() const {
    const std::optional<std::string>& id = GoogleSignInHelper::googleId();
    return id.has_value() && !id->empty();
}

}  // namespace tamrows::client
