#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltime_left.h"
#include "engine/ui/text_input.h"
#include "shared/localization/ilkey.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

// The client's text utilities: censoring of players' input (with a message box on rejection) and
// the factory of time-left strings. Main thread.
class LocalizationUtils {
public:
    // "Input is not valid", the header and default text of the rejection message box.
    static korv::localization::Lkey<>& Censored();

    // What shows a rejection: the message text and the header. Until the message boxes fill it,
    // nothing is shown (the rejection is logged either way).
    using CensorMessage = std::function<void(const korv::localization::LString& text,
                                             const korv::localization::LString& header)>;
    static inline CensorMessage showCensorMessage;

    // The accepted text: an empty or absent text unchanged, else the current locale's censoring
    // (unchanged without a locale); none after logging "Input <text> is censored" and showing the
    // message with `cannot` (Censored when none).
    static std::optional<std::string> GetCensoredText(const std::optional<std::string>& text,
                                                      const korv::localization::LString* cannot = nullptr);
    // The same on the field's text, written back into the field (emptied on rejection).
    static std::optional<std::string> GetCensoredText(engine::ui::TextInput& input,
                                                      const korv::localization::LString* cannot = nullptr);
    static std::shared_ptr<LTimeLeft> TimeLeftString(korv::Timestamp timestamp, std::function<void()> callback = {},
                                                     const korv::localization::DurationFormat* format = nullptr);
};

// An authored list of texts under one key prefix, acting as a key collection indexed by integers:
// key i is `commonPrefix` + "." + i with the i-th value as its source text.
class LocalizationKeyList final : public korv::localization::ILkeyCollection {
public:
    // One key of the list; never generated.
    class LocalizationKeyEntry final : public korv::localization::ILkey {
    public:
        LocalizationKeyEntry(std::string key, std::string debugValue)
            : key_(std::move(key)), debugValue_(std::move(debugValue)) {}
        std::optional<std::string> key() const override { return key_; }
        void SetKey(std::optional<std::string> key) override { key_ = key.value_or(std::string()); }
        const std::string& debugValue() const override { return debugValue_; }
        void SetDebugValue(std::string value) override { debugValue_ = std::move(value); }
        bool generate() const override { return false; }

    private:
        std::string key_;
        std::string debugValue_;
    };

    std::string commonPrefix;
    std::vector<std::string> values;

    const std::type_info& keyType() const override { return typeid(std::int32_t); }
    // 0 to the number of values minus 1.
    std::vector<std::int32_t> GetKeys() const;
    // A new entry for `index` on every call; std::out_of_range outside the values.
    std::unique_ptr<LocalizationKeyEntry> GetKey(std::int32_t index) const;
    std::vector<korv::localization::IndexedKey> KeysToLocalize() override;

private:
    std::vector<std::unique_ptr<LocalizationKeyEntry>> visited_;
};
BOOST_DESCRIBE_STRUCT(LocalizationKeyList, (), (commonPrefix, values))

}  // namespace tamrows::client
