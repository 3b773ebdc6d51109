#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/response.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// Developer and tester tools as requests: overwrite the profile, shift or freeze its clock, send a
// test analytics event, provoke any error type. Most of them refuse profiles that are not test
// accounts (Status.cheater); the client offers them only when CanCheat() holds. No state.
class Cheat : public korv::Module<Cheat> {
public:
    class SendDevTestEvent;
    class UpdateProfile;
    class UpdateTimeDiff;
    class CauseError;
    class ResetProfile;
    class ChineseGenerateFakeRidAndPassport;
    struct ChineseFakePassport;
    // Defined with the economy (shared/cheats), since it awards through the inventory.
    class Award;

    // A developer build (BuildVersion::Cheats), a current profile, and that profile a test account.
    // The only check of the build kind.
    static bool CanCheat();
    // Fails with AssertionException "Cheats are not allowed for this profile" unless the current
    // profile is a test account; the build kind is not looked at.
    static void AssertCheater();
    // Makes the current profile a test account.
    static void MarkCheater();

    BOOST_DESCRIBE_CLASS(Cheat, (), (), (), ())
};

// Sends the statistics event "QaTest" with the tester's text; for any profile.
class Cheat::SendDevTestEvent : public korv::Module<Cheat>::Request<> {
public:
    std::optional<std::string> type;
    std::optional<std::string> data;
    std::optional<std::string> deviceModel;
    std::optional<std::string> deviceName;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(SendDevTestEvent, (korv::Module<Cheat>::Request<>), (type, data, deviceModel, deviceName), (), ())
};

// Test accounts: the server profile overwrites the modules the patch names, and the profile stays
// a test account whatever the patch's Status said.
class Cheat::UpdateProfile : public korv::Module<Cheat>::Request<> {
public:
    std::optional<korv::ProfileData> patch;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(UpdateProfile, (korv::Module<Cheat>::Request<>), (patch), (), ())
};

// Test accounts: shifts the profile clock by diff, or stands it still at frozenTime (a null
// frozenTime lets it run again).
class Cheat::UpdateTimeDiff : public korv::Module<Cheat>::Request<> {
public:
    korv::Duration diff;
    korv::Timestamp frozenTime;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(UpdateTimeDiff, (korv::Module<Cheat>::Request<>), (diff, frozenTime), (), ())
};

// Always fails with a SharedLogicException of error type `type` and "Test error - " followed by
// that type's name; for any profile. Tests the client's handling of each error type.
class Cheat::CauseError : public korv::Module<Cheat>::Request<> {
public:
    std::int32_t type = 0;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(CauseError, (korv::Module<Cheat>::Request<>), (type), (), ())
};

// Test accounts, server only: the server profile replaces the whole profile by `target` (every
// module it lacks becomes new), initialises the session again and keeps the profile a test
// account. On the client the answer's patch is dropped, so the client loads the profile anew.
class Cheat::ResetProfile : public korv::Module<Cheat>::Request<> {
public:
    std::optional<korv::ProfileData> target;
    void Process(Cheat& cheat) override;
    void Success(const korv::SharedMessage& answer) override;
    BOOST_DESCRIBE_CLASS(ResetProfile, (korv::Module<Cheat>::Request<>), (target), (), ())
};

// A test identity for the partner edition's real-name step.
struct Cheat::ChineseFakePassport : korv::Response {
    std::optional<std::string> name;
    // The resident identity number.
    std::optional<std::string> rin;
    BOOST_DESCRIBE_CLASS(ChineseFakePassport, (korv::Response), (name, rin), (), ())
};

// Test accounts: asks the host's test-identity service of the partner edition for one identity in
// Latin letters and answers the first adult one's name and number. A failing or missing service,
// or an answer without an adult identity, fails the request.
class Cheat::ChineseGenerateFakeRidAndPassport : public korv::Module<Cheat>::AsyncRequest<ChineseFakePassport> {
public:
    korv::Task<void> Process(Cheat& cheat, ChineseFakePassport& response) override;
    BOOST_DESCRIBE_CLASS(ChineseGenerateFakeRidAndPassport, (korv::Module<Cheat>::AsyncRequest<ChineseFakePassport>), (),
                         (), ())
};

// Declares the module and its requests to the start-up pass, only when the build allows cheats
// (BuildVersion::Cheats, set by the entry point's version set-up before the pass runs).
void RegisterCheatTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Cheat> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

#define TAMROWS_CHEAT_REQUEST_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::Cheat::Name)
TAMROWS_CHEAT_REQUEST_TRAITS(SendDevTestEvent)
TAMROWS_CHEAT_REQUEST_TRAITS(UpdateProfile)
TAMROWS_CHEAT_REQUEST_TRAITS(UpdateTimeDiff)
TAMROWS_CHEAT_REQUEST_TRAITS(CauseError)
TAMROWS_CHEAT_REQUEST_TRAITS(ResetProfile)
TAMROWS_CHEAT_REQUEST_TRAITS(ChineseFakePassport)
TAMROWS_CHEAT_REQUEST_TRAITS(ChineseGenerateFakeRidAndPassport)
#undef TAMROWS_CHEAT_REQUEST_TRAITS
