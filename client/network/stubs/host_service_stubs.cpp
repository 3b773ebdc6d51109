#include "client/network/stubs/host_service_stubs.h"

#include "client/network/stubs/detail/completed.h"

namespace quarnel::zeph {

korv::Task<std::shared_ptr<korv::IPlayerReadonlyContext>> ProfileReadonlyRepositoryStub::GetPlayerContext(
    const std::string&, const korv::StringVersion&, korv::CancellationToken) {
    return detail::NotImplemented<std::shared_ptr<korv::IPlayerReadonlyContext>>();
}

korv::Task<void> SessionDataStub::SetUserData(const std::string&, korv::Bytes) { return korv::Task<void>::Completed(); }

korv::Task<korv::PlayerSessionInformation> SessionDataStub::GetPlayerSessionInformation(const std::string&) {
    korv::PlayerSessionInformation information;
    information.Ip = "0.0.0.0";
    information.UserData = korv::Bytes();
    return detail::Done<korv::PlayerSessionInformation>(std::move(information));
}

}  // namespace quarnel::zeph
