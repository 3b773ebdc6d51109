#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "shared/localization/ilkey.h"
#include "shared/localization/locale.h"
#include "shared/localization/param_string_builder.h"
#include "shared/localization/plain_lkey.h"

namespace korv::localization {

template <class T>
class LParamString;

// A key whose text is a template with one typed argument; binding it to an argument with
// operator[] gives an LParamString. A handle: copies share one key object with its parsed
// template. Declared from its source-language template: `Lkey<int> Days = "[value|# день|...]";`.
// The key text is none until the static key pass (or code) sets it; `generate` is exactly that.
template <class T>
class Lkey<T> : public ILkey {
public:
    Lkey() : state_(std::make_shared<State>()) {}
    Lkey(const char* placeholder) : Lkey() { state_->placeholder = placeholder; }
    Lkey(const std::string& placeholder) : Lkey() { state_->placeholder = placeholder; }
    Lkey(std::optional<std::string> key, std::string placeholder) : Lkey() {
        state_->key = std::move(key);
        state_->placeholder = std::move(placeholder);
    }

    std::optional<std::string> key() const override { return state_->key; }
    // Stores the key text and forgets the parsed template, so the next rendering reads the new
    // key's text even without a locale change.
    void SetKey(std::optional<std::string> key) override {
        state_->key = std::move(key);
        state_->builder.Reset();
    }
    const std::string& placeholder() const { return state_->placeholder; }
    const std::string& debugValue() const override { return state_->placeholder; }
    void SetDebugValue(std::string value) override { state_->placeholder = std::move(value); }
    bool generate() const override { return !state_->key.has_value(); }

    // The string bound to this key and `data`.
    std::shared_ptr<LParamString<T>> operator[](T data) const {
        return std::make_shared<LParamString<T>>(*this, std::move(data));
    }

    // Renders `data` with the template of the current locale, parsing it first when the locale
    // changed since the last parse (a key with several variants keeps the chosen one until then).
    std::string GetLocalizedString(const T& data, const TextSelectionStyle& selectionStyle) const {
        if (state_->builder.TemplateOutOfDate()) {
            state_->builder.ParseTemplate(Locale::GetRawLocalization(state_->key, state_->placeholder));
        }
        return state_->builder.Build(data, selectionStyle);
    }

    // True when both handles refer to one key object.
    bool SameKey(const Lkey& other) const { return state_ == other.state_; }

private:
    struct State {
        std::optional<std::string> key;
        std::string placeholder;
        LParamStringBuilder<T> builder;
    };

    std::shared_ptr<State> state_;
};

// Keys with two to four arguments: the one-argument key over a tuple. The template names the
// arguments by position ("[0]" to "[3]"); operator() binds them.
template <class T1, class T2, class... Rest>
class Lkey<T1, T2, Rest...> : public Lkey<std::tuple<T1, T2, Rest...>> {
    static_assert(sizeof...(Rest) <= 2, "keys take at most four arguments");

public:
    using Base = Lkey<std::tuple<T1, T2, Rest...>>;
    Lkey() = default;
    Lkey(const char* placeholder) : Base(placeholder) {}
    Lkey(const std::string& placeholder) : Base(placeholder) {}

    using Base::operator[];
    // The string bound to these arguments.
    std::shared_ptr<LParamString<std::tuple<T1, T2, Rest...>>> operator()(T1 d1, T2 d2, Rest... rest) const {
        return (*this)[std::tuple<T1, T2, Rest...>(std::move(d1), std::move(d2), std::move(rest)...)];
    }
};

// A parameterized key bound to its argument value; re-notifies its listeners when the argument
// changes (SetData) or, for a localized-string argument, when that string changes. Made by
// indexing a key; lives in a std::shared_ptr.
template <class T>
class LParamString final : public LMutString, public ILStringListener {
public:
    LParamString(Lkey<T> source, T data) : source_(std::move(source)), data_(std::move(data)) {}

    std::optional<std::string> Text() const override {
        return source_.GetLocalizedString(data_, TextSelectionStyle::None());
    }
    std::optional<std::string> Text(const TextSelectionStyle& selectionStyle) const override {
        return source_.GetLocalizedString(data_, selectionStyle);
    }

    using LString::SetData;
    // Takes a new argument value (following it instead of the old one while subscribed) and
    // notifies the listeners.
    void SetData(T data) {
        const bool wasSubscribed = subscribed();
        if (wasSubscribed) {
            UnsubscribeInternal();
        }
        data_ = std::move(data);
        if (wasSubscribed) {
            SubscribeInternal();
        }
        DispatchChanges();
    }
    const T& data() const { return data_; }
    const Lkey<T>& source() const { return source_; }

    const ILkey* keySource() const override { return &source_; }
    bool empty() const override { return false; }

    // The argument string changed.
    void LstringChange() override { DispatchChanges(); }

protected:
    void SubscribeInternal() override {
        if constexpr (detail::IsLStringPtr<T>()) {
            auto self = std::static_pointer_cast<LParamString>(weak_from_this().lock());
            if (data_ && self) {
                argumentSubscription_ = data_->Subscribe(std::shared_ptr<ILStringListener>(self, self.get()));
            }
        }
    }
    void UnsubscribeInternal() override { argumentSubscription_.Reset(); }
    void SetDataErased(const std::type_info& type, const void* data) override {
        if (type == typeid(T)) {
            SetData(*static_cast<const T*>(data));
        }
    }

private:
    Lkey<T> source_;
    T data_;
    Subscription argumentSubscription_;
};

}  // namespace korv::localization
