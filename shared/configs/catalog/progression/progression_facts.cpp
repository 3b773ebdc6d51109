/*
 * Resolves the fact interfaces for a given profile or the current one by looking up a module under
 * a fixed name. The read accessors are one-line calls to ModuleFactsOf or CurrentModuleFacts,
 * differing only in interface and name. IAvatarFacts also has a writable accessor, which does its
 * own null, name and type checks.
 */
#include "shared/configs/catalog/progression/progression_facts.h"

#include <string_view>

#include "shared/configs/catalog/core/module_facts.h"
#include "shared/configs/catalog/progression/avatar_facts.h"

namespace tamrows::configs {
namespace {

constexpr std::string_view kComeback = "ComebackBonus";
constexpr std::string_view kTamrower = "TamrowerBonus";
constexpr std::string_view kFriends = "Friends";
constexpr std::string_view kRelations = "Relations";
// Serves two interfaces: IRoleplayingFacts and IAvatarFacts are both looked up under this name, so
// changing it affects both.
constexpr std::string_view kRoleplaying = "Roleplaying";
constexpr std::string_view kOnlineBonus = "OnlineBonus";

}  // namespace

const IComebackFacts* IComebackFacts::Of(korv::Profile& profile) { return ModuleFactsOf<IComebackFacts>(profile, kComeback); }
const IComebackFacts* IComebackFacts::Current() { return CurrentModuleFacts<IComebackFacts>(kComeback); }
const ITamrowerFacts* ITamrowerFacts::Of(korv::Profile& profile) { return ModuleFactsOf<ITamrowerFacts>(profile, kTamrower); }
const ITamrowerFacts* ITamrowerFacts::Current() { return CurrentModuleFacts<ITamrowerFacts>(kTamrower); }
const IFriendsFacts* IFriendsFacts::Of(korv::Profile& profile) { return ModuleFactsOf<IFriendsFacts>(profile, kFriends); }
const IFriendsFacts* IFriendsFacts::Current() { return CurrentModuleFacts<IFriendsFacts>(kFriends); }
const IRelationsFacts* IRelationsFacts::Of(korv::Profile& profile) { return ModuleFactsOf<IRelationsFacts>(profile, kRelations); }
const IRelationsFacts* IRelationsFacts::Current() { return CurrentModuleFacts<IRelationsFacts>(kRelations); }
const IRoleplayingFacts* IRoleplayingFacts::Of(korv::Profile& profile) {
    return ModuleFactsOf<IRoleplayingFacts>(profile, kRoleplaying);
}
const IRoleplayingFacts* IRoleplayingFacts::Current() { return CurrentModuleFacts<IRoleplayingFacts>(kRoleplaying); }
const IOnlineBonusFacts* IOnlineBonusFacts::Of(korv::Profile& profile) {
    return ModuleFactsOf<IOnlineBonusFacts>(profile, kOnlineBonus);
}
const IOnlineBonusFacts* IOnlineBonusFacts::Current() { return CurrentModuleFacts<IOnlineBonusFacts>(kOnlineBonus); }
const IAvatarFacts* IAvatarFacts::Current() { return CurrentModuleFacts<IAvatarFacts>(kRoleplaying); }
// Returns a mutable pointer into the profile's own module, so the caller does not own it.
IAvatarFacts* IAvatarFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    // The name is checked before GetModule, so an unregistered module gives null here instead of
    // reaching that call.
    if (profile == nullptr || !korv::ModuleBase::ModuleExists(kRoleplaying)) return nullptr;
    // The cast is made on a pointer, so a module that does not implement IAvatarFacts gives null;
    // a reference cast would throw.
    return dynamic_cast<IAvatarFacts*>(&profile->GetModule(kRoleplaying, false));
}

}  // namespace tamrows::configs
