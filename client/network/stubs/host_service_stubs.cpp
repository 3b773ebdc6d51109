#include "client/network/stubs/host_service_stubs.h"

#include "client/network/stubs/detail/completed.h"

#include "client/network/contract/profile_files.h"

namespace quarnel::zeph {

korv::Task<std::shared_ptr<korv::IPlayerReadonlyContext>> ProfileReadonlyRepositoryStub::GetPlayerContext(
    const std::string& profileId, const korv::StringVersion&, korv::CancellationToken) {
    const std::shared_ptr<korv::IGameContext> game = game_.lock();
    if (!profileFolder_ || !game) co_return co_await detail::NotImplemented<std::shared_ptr<korv::IPlayerReadonlyContext>>();
    std::shared_ptr<korv::ProfileData> profile = ProfileFiles(*profileFolder_).Load(profileId);
    if (!profile) co_return nullptr;
    profile->Id = profileId;
    co_return co_await game->GetPlayerReadonlyContext(std::move(profile), nullptr);
}

korv::Task<void> SessionDataStub::SetUserData(const std::string&, korv::Bytes) { return korv::Task<void>::Completed(); }

korv::Task<korv::PlayerSessionInformation> SessionDataStub::GetPlayerSessionInformation(const std::string&) {
    korv::PlayerSessionInformation information;
    information.Ip = "0.0.0.0";
    information.UserData = korv::Bytes();
    return detail::Done<korv::PlayerSessionInformation>(std::move(information));
}

}  // namespace quarnel::zeph
