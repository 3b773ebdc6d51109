#include "shared/profile/registration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/runtime/module.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/rng.h"

namespace tamrows {
namespace {

// The server deletes stored modules whose names it does not know, so the list is pinned here.
TEST(ProfileRegistrationTest, StartUpPassRegistersTheProfileModules) {
    RegisterProfileLibrary();
    korv::ReflectionInitialization::Initialize();
    const auto* rng = korv::ModuleBase::GetModuleType("RNG");
    ASSERT_NE(rng, nullptr);
    EXPECT_EQ(rng->type, std::type_index(typeid(RNG)));
    EXPECT_EQ(rng->factory()->name(), "RNG");
    // The profile fills its modules by run-time type.
    RNG source;
    source.Next();
    const auto bytes = korv::Serialization::Serialize(source);
    RNG target;
    korv::Serialization::Populate(bytes, typeid(RNG), &target);
    EXPECT_EQ(target.Next(), source.Next());
    const auto& assemblies = korv::ReflectionInitialization::projectAssemblies();
    EXPECT_NE(std::find(assemblies.begin(), assemblies.end(), "Tamrows.Shared"), assemblies.end());
}

}  // namespace
}  // namespace tamrows
