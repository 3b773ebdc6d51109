#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the bonus modules (DailyBonus, ComebackBonus, OnlineBonus, TamrowerBonus), their
// requests and responses. Start-up thread, once.
void RegisterBonusTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
