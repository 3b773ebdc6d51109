#include "shared/configs/catalog/progression/progression_facts.h"

#include <string_view>

#include "shared/framework/extended/profile.h"

namespace tamrows::configs {
namespace {

// The profile's module of that name as the facts, or null when no module of that name is
// registered or the registered one does not implement them.
template <class Facts>
const Facts* FactsOf(korv::Profile& profile, std::string_view moduleName) {
    if (!korv::ModuleBase::ModuleExists(moduleName)) return nullptr;
    return dynamic_cast<const Facts*>(&profile.GetModule(moduleName, true));
}

template <class Facts>
const Facts* CurrentFacts(std::string_view moduleName) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? FactsOf<Facts>(*profile, moduleName) : nullptr;
}

constexpr std::string_view kComeback = "ComebackBonus";
constexpr std::string_view kTamrower = "TamrowerBonus";
constexpr std::string_view kFriends = "Friends";
constexpr std::string_view kRelations = "Relations";

}  // namespace

const IComebackFacts* IComebackFacts::Of(korv::Profile& profile) { return FactsOf<IComebackFacts>(profile, kComeback); }
const IComebackFacts* IComebackFacts::Current() { return CurrentFacts<IComebackFacts>(kComeback); }
const ITamrowerFacts* ITamrowerFacts::Of(korv::Profile& profile) { return FactsOf<ITamrowerFacts>(profile, kTamrower); }
const ITamrowerFacts* ITamrowerFacts::Current() { return CurrentFacts<ITamrowerFacts>(kTamrower); }
const IFriendsFacts* IFriendsFacts::Of(korv::Profile& profile) { return FactsOf<IFriendsFacts>(profile, kFriends); }
const IFriendsFacts* IFriendsFacts::Current() { return CurrentFacts<IFriendsFacts>(kFriends); }
const IRelationsFacts* IRelationsFacts::Of(korv::Profile& profile) { return FactsOf<IRelationsFacts>(profile, kRelations); }
const IRelationsFacts* IRelationsFacts::Current() { return CurrentFacts<IRelationsFacts>(kRelations); }

}  // namespace tamrows::configs
