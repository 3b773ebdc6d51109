#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shared/localization/ilkey.h"
#include "shared/localization/lstring.h"

namespace korv::localization {

// Localization keys: Lkey<> without parameters, Lkey<T> to Lkey<T1,T2,T3,T4> with typed ones.
template <class... Ts>
class Lkey;

// A key without parameters: its text is the raw text of the key in the current locale, never
// parsed as a template. A key is a handle: copies share one key object (the static key pass and
// code that sets the key text change it for every holder). Declared from its placeholder:
// `Lkey<> Ok = "Ок";`.
template <>
class Lkey<> final : public LString, public ILkey {
public:
    // No key text, no placeholder, not generated.
    Lkey() : data_(std::make_shared<Data>()) {}
    // Only the generate flag.
    explicit Lkey(bool generate) : Lkey() { data_->generate = generate; }
    // Key text and placeholder; not generated.
    Lkey(std::optional<std::string> key, std::string placeholder) : Lkey() {
        data_->key = std::move(key);
        data_->placeholder = std::move(placeholder);
    }
    // The declaration form: the placeholder alone, generated (the static key pass names it).
    Lkey(const char* placeholder) : Lkey() { SetGenerated(placeholder); }
    Lkey(const std::string& placeholder) : Lkey() { SetGenerated(placeholder); }
    // The pair form (key text, placeholder): both set and still generated, so the static key pass
    // replaces the key text of a static field declared this way.
    Lkey(const std::pair<std::string, std::string>& keyAndPlaceholder) : Lkey() {
        SetGenerated(keyAndPlaceholder.second);
        data_->key = keyAndPlaceholder.first;
    }

    std::optional<std::string> key() const override { return data_->key; }
    void SetKey(std::optional<std::string> key) override { data_->key = std::move(key); }
    const std::string& placeholder() const { return data_->placeholder; }
    const std::string& debugValue() const override { return data_->placeholder; }
    void SetDebugValue(std::string value) override { data_->placeholder = std::move(value); }
    bool generate() const override { return data_->generate; }

    // True when generated or the key text is not empty.
    bool hasNonEmptyKey() const { return data_->generate || (data_->key && !data_->key->empty()); }
    // True when not generated and without key text.
    bool empty() const override { return !data_->generate && (!data_->key || data_->key->empty()); }
    // This key, or `def` when this key is empty.
    Lkey OrDefault(const Lkey& def) const { return empty() ? def : *this; }
    const ILkey* keySource() const override { return this; }

    // The raw text of the key in the current locale: "???" when missing, none without key text,
    // a randomly chosen variant when the key has several.
    std::optional<std::string> Text() const override;

    // True when both handles refer to one key object.
    bool SameKey(const Lkey& other) const { return data_ == other.data_; }

private:
    struct Data {
        bool generate = false;
        std::optional<std::string> key;
        std::string placeholder;
    };

    void SetGenerated(std::string placeholder) {
        data_->generate = true;
        data_->placeholder = std::move(placeholder);
    }

    std::shared_ptr<Data> data_;
};

Lkey(const char*) -> Lkey<>;
Lkey(const std::string&) -> Lkey<>;

}  // namespace korv::localization
