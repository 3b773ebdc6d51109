#pragma once

namespace tamrows::TamrowsBundlerTools {

// The bundling tools' filter of asset references by type. Does nothing in the game; the configs'
// bundle-reference filters call it.
template <class T, class References, class Owner>
void RemoveReferencesOfType(References& /*references*/, const Owner& /*owner*/, bool /*log*/) {}

}  // namespace tamrows::TamrowsBundlerTools
