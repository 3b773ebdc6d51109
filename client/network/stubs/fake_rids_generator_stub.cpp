#include "client/network/stubs/fake_rids_generator_stub.h"

#include "client/network/stubs/detail/completed.h"

namespace quarnel::zeph {

korv::Task<std::shared_ptr<lorvane::GetRinResponse>> FakeRidsGeneratorStub::GetRids(std::int32_t, lorvane::CharacterSet,
                                                                                    CancellationToken) {
    lorvane::ChineseFakeUser user;
    user.Name = "Name";
    user.Rin = "XXXXXXXXXXXXXXXXXX";
    user.Age = 123;
    auto response = std::make_shared<lorvane::GetRinResponse>();
    response->Adult = std::vector<lorvane::ChineseFakeUser>{std::move(user)};
    return detail::Done<std::shared_ptr<lorvane::GetRinResponse>>(std::move(response));
}

}  // namespace quarnel::zeph
