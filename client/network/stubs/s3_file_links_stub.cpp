#include "client/network/stubs/s3_file_links_stub.h"

#include <memory>

#include "client/network/stubs/service_locator_stub.h"

namespace quarnel::zeph {

S3FileLinksStub::S3FileLinksStub(std::string base) : base_(std::move(base)) {
    if (!base_.empty() && base_.back() == '/') base_.pop_back();
}

korv::Task<std::pair<std::string, std::string>> S3FileLinksStub::GenerateUploadAndDownloadFileLinks(korv::CancellationToken) {
    const std::string name = "support-logs-" + std::to_string(++issued_) + ".zip";
    return korv::Task<std::pair<std::string, std::string>>::FromResult(
        std::make_pair(base_ + "/upload/" + name, base_ + "/files/" + name));
}

void UseLocalFileLinks(const std::optional<std::string>& base) {
    if (base) {
        ServiceLocatorStub::RegisterStub<S3FileLinksStub, korv::IS3FileLifetimeManager, S3FileLinksStub>(
            std::make_shared<S3FileLinksStub>(*base));
    } else {
        ServiceLocatorStub::RemoveStub<korv::IS3FileLifetimeManager, S3FileLinksStub>();
    }
}

}  // namespace quarnel::zeph
