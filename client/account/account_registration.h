#pragma once

namespace tamrows::client {

// The account library's reflection entry ("Tamrows.Client.Account": the static keys of the
// profile-conflict screen and its elements), registered once; the client program's library
// registration calls it before the reflection pass.
void RegisterAccountLibrary();

}  // namespace tamrows::client
