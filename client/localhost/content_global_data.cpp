/*
 * Answers reads of global documents from JSON files laid over the answers of a stub. The first
 * read parses the files into a map of buckets keyed by document id; later reads only look ids up
 * in it. Read asks the stub for all the requested ids, then replaces the buckets whose id the map
 * holds. Subscribe is a plain read, and Unsubscribe goes to the stub.
 */
#include "client/localhost/content_global_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "client/network/stubs/service_locator_stub.h"
#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

namespace {

// Reads the document T from its file into the map as BSON; nothing when the file is missing, which
// is logged, naming the file, since what reads the document later finds it empty.
template <class T>
void ReadDocument(const std::filesystem::path& file, std::map<korv::Guid, korv::DataBucket>& documents) {
    // A missing file adds no map entry, so Read leaves the stub's bucket in place for that id.
    if (!std::filesystem::exists(file)) {
        korv::Logger::Current().LogWarning("[LocalHost] The global data file " + file.string() +
                                           " does not exist: its document is empty");
        return;
    }
    // Catches a path that exists but holds no file contents, such as a directory named news.json,
    // before a stream is opened on it.
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("[LocalHost] The global data file " + file.string() + " cannot be read: it is not a file");
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    T document;
    try {
        korv::Serialization::DeserializeFromString(text.str(), document);
    } catch (const std::exception& error) {
        // The deserializer is given only the text, so the path is added to its message here.
        throw std::runtime_error("[LocalHost] The global data file " + file.string() + " cannot be read: " + error.what());
    }
    korv::DataBucket bucket;
    // The id comes from the document type, not from the file name, so each type can fill one entry
    // only.
    bucket.Id = T::GetGuid();
    bucket.Generation = 1;
    bucket.Data = std::make_shared<korv::SerializedTypeData>();
    // What is stored is the parsed document serialized again, not the text of the file.
    bucket.Data->Data = korv::Serialization::Serialize(document);
    documents[bucket.Id] = std::move(bucket);
}

}  // namespace

// The returned reference can be read without a lock: call_once lets a caller past only after the
// map is filled, and nothing writes it afterwards.
const std::map<korv::Guid, korv::DataBucket>& ContentGlobalData::Documents() {
    // A failed read throws out of call_once, so the next read tries again.
    std::call_once(read_, [this] {
        // Filled apart and moved in at the end, so if the fourth file throws, documents_ is still
        // empty and the next attempt starts from nothing.
        std::map<korv::Guid, korv::DataBucket> documents;
        ReadDocument<configs::NewsData>(folder_ / "news.json", documents);
        ReadDocument<configs::PromoCodesData>(folder_ / "promo_codes.json", documents);
        ReadDocument<configs::CompensationData>(folder_ / "compensations.json", documents);
        ReadDocument<configs::MetaData>(folder_ / "meta.json", documents);
        ReadDocument<configs::AdminOffersData>(folder_ / "admin_offers.json", documents);
        documents_ = std::move(documents);
    });
    return documents_;
}

korv::Task<std::vector<korv::DataBucket>> ContentGlobalData::Read(std::vector<korv::Guid> guids,
                                                                 korv::CancellationToken cancellation) {
    // Loading comes before the stub is awaited, so an unreadable file fails the read without
    // asking the stub.
    const std::map<korv::Guid, korv::DataBucket>& documents = Documents();
    std::vector<korv::DataBucket> buckets = co_await stub_.Read(guids, cancellation);
    for (std::size_t i = 0; i < guids.size(); ++i) {
        // Relies on the stub answering with one bucket for each id, in the order asked. An id
        // requested twice gets the document in both places.
        if (const auto found = documents.find(guids[i]); found != documents.end()) buckets[i] = found->second;
    }
    co_return buckets;
}

korv::Task<std::vector<korv::DataBucket>> ContentGlobalData::Subscribe(std::vector<korv::Guid> guids, Handler,
                                                                      korv::CancellationToken cancellation) {
    return Read(std::move(guids), cancellation);
}

korv::Task<void> ContentGlobalData::Unsubscribe(std::vector<korv::Guid> guids, Handler handler,
                                                korv::CancellationToken cancellation) {
    return stub_.Unsubscribe(std::move(guids), std::move(handler), cancellation);
}

void RegisterContentGlobalData(const std::filesystem::path& contentDirectory) {
    quarnel::zeph::ServiceLocatorStub::RegisterStub<ContentGlobalData, korv::ISlGlobalDataReader, ContentGlobalData>(
        std::make_shared<ContentGlobalData>(contentDirectory / "global"));
}

}  // namespace tamrows::client
