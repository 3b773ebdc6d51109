#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/host_contract.h"
#include "shared/runtime/host_records.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {

// A document the backend holds for all players and operators edit while the game runs (news,
// promo codes, compensations, administrator offers, the soft minimum version). T derives from
// GlobalData<T> and names its GUID as `static constexpr std::string_view kGuid`. One current
// document per T and process, replaced whole on every update: updates arrive from the reader's
// thread while rules read, so the current document is swapped atomically and never changed.
template <class T>
class GlobalData {
public:
    virtual ~GlobalData() = default;

    // The generation number of the data the document was read from (not serialized).
    std::uint32_t generation = 0;

    // Runs on every new document before it becomes current; nothing in the base.
    virtual void Init() {}

    static korv::Guid GetGuid() { return korv::Guid::Parse(T::kGuid); }
    // The current document; an empty one before any was installed.
    static std::shared_ptr<const T> Instance() {
        std::shared_ptr<const T> current = instance_.load();
        return current ? current : std::make_shared<const T>();
    }
    // Replaces the current document (null: an empty one). Tests and UpdateData.
    static void SetInstance(std::shared_ptr<const T> document) { instance_.store(std::move(document)); }
    // The last data received for T; null before any.
    static std::shared_ptr<const korv::DataBucket> dataSource() { return dataSource_.load(); }
    static bool HasDataSource() { return dataSource() != nullptr; }

    // Server start: subscribes to the host's global-data reader for T's GUID with UpdateData as the
    // handler and installs the first answered bucket (an empty document when there is none).
    static korv::Task<void> Load() {
        auto reader = korv::SharedLogicBase::ContextService<korv::ISlGlobalDataReader>();
        auto subscribing = reader->Subscribe(Ids(), &GlobalData::UpdateData, korv::CancellationToken());
        const std::vector<korv::DataBucket> current = co_await std::move(subscribing);
        if (current.empty()) {
            Install(nullptr);
        } else {
            co_await UpdateData(current.front(), korv::CancellationToken());
        }
    }
    // Installs new data of T: a bucket of another GUID fails with "GlobalData guid mismatch" and the
    // current document stays.
    static korv::Task<void> UpdateData(const korv::DataBucket& data, korv::CancellationToken) {
        if (data.Id != GetGuid()) {
            return korv::Task<void>::FromException(std::make_exception_ptr(korv::InvalidOperationException("GlobalData guid mismatch")));
        }
        Install(std::make_shared<const korv::DataBucket>(data));
        return korv::Task<void>::Completed();
    }
    // Reads T's current data once through the reader: a new document without Init, null when the
    // reader has none. The current document does not change.
    static korv::Task<std::shared_ptr<T>> ForceReadFrom(korv::ISlGlobalDataReader& reader) {
        auto reading = reader.Read(Ids(), korv::CancellationToken());
        const std::vector<korv::DataBucket> current = co_await std::move(reading);
        if (current.empty()) co_return nullptr;
        co_return CreateFromSource(&current.front());
    }
    // A document from the last data received (empty without any).
    static std::shared_ptr<T> CreateFromSource() {
        const auto source = dataSource();
        return CreateFromSource(source.get());
    }
    // A document read from the bucket's bytes with its generation; an empty document without
    // bytes or when they cannot be read (logged).
    static std::shared_ptr<T> CreateFromSource(const korv::DataBucket* data) {
        auto document = std::make_shared<T>();
        if (!data || !data->Data || data->Data->Data.empty()) return document;
        try {
            korv::Serialization::Deserialize(std::span<const std::uint8_t>(data->Data->Data), *document);
            document->generation = data->Generation;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError("Error reading " + korv::SimpleTypeName(typeid(T)) + ":");
            korv::Logger::Current().LogException(error);
            document = std::make_shared<T>();
        }
        return document;
    }

private:
    static std::vector<korv::Guid> Ids() { return {GetGuid()}; }
    static void Install(std::shared_ptr<const korv::DataBucket> data) {
        dataSource_.store(data);
        std::shared_ptr<T> document = CreateFromSource(data.get());
        document->Init();
        SetInstance(std::move(document));
    }

    static inline std::atomic<std::shared_ptr<const T>> instance_;
    static inline std::atomic<std::shared_ptr<const korv::DataBucket>> dataSource_;
};

}  // namespace tamrows::configs
