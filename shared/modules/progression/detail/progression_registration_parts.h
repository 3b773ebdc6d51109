#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules::detail {

// The pieces of RegisterProgressionTypes that compile on their own: each registers its module,
// its responses and its requests (the relations also install their stack handler).
void RegisterSeasonPass(korv::TypeRegistrar& registrar);
void RegisterRelations(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules::detail
