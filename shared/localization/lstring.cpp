/*
 * Implements the conversions to localized strings, the listener bookkeeping of strings that
 * change, and the text of numbers and decorated strings. A changing string follows its sources
 * only while its listener list is non-empty, and every removal goes through AfterRemoval to keep
 * that true. Decorated strings hold no listeners themselves and pass subscriptions on to their
 * source.
 */
#include "shared/localization/lstring.h"

#include <cstdlib>

#include "shared/localization/detail/text.h"
#include "shared/localization/lstring_values.h"
#include "shared/localization/template_value.h"

namespace korv::localization {

std::shared_ptr<LString> LString::FromInt(std::int32_t value) {
    // The instances for 0 and 1 are shared by all callers, so their public `value` must not be
    // modified.
    if (value == 0) {
        return Lint::Zero();
    }
    if (value == 1) {
        return Lint::One();
    }
    return std::make_shared<Lint>(value);
}

std::shared_ptr<LString> LString::FromText(std::optional<std::string> value) {
    return std::make_shared<Lprimitive>(std::move(value));
}

Subscription LMutString::Subscribe(const std::shared_ptr<ILStringListener>& listener) {
    if (!listener) {
        return {};
    }
    // Starts following the sources once, for the first listener. The list is still empty at this
    // point, so a DispatchChanges made from within SubscribeInternal returns without notifying
    // anyone.
    if (listeners_.empty()) {
        SubscribeInternal();
    }
    listeners_.Add(listener, false);
    // Weak, so a token does not keep the string alive. For a string that no std::shared_ptr owns
    // this pointer is empty and the token does nothing.
    std::weak_ptr<LString> self = weak_from_this();
    std::weak_ptr<ILStringListener> weakListener = listener;
    return Subscription([self, weakListener] {
        if (auto string = self.lock()) {
            static_cast<LMutString&>(*string).RemoveOwned(weakListener);
        }
    });
}

void LMutString::Unsubscribe(const ILStringListener* listener) {
    if (!listeners_.empty()) {
        AfterRemoval(listeners_.RemoveFirst(listener));
    }
}

void LMutString::RemoveOwned(const std::weak_ptr<ILStringListener>& listener) {
    AfterRemoval(listeners_.RemoveFirstOwned(listener));
}

void LMutString::AfterRemoval(bool removed) {
    // Both conditions are needed: a token cancelled after the list has already emptied removes
    // nothing and must not stop the sources a second time.
    if (removed && listeners_.empty()) {
        UnsubscribeInternal();
    }
}

void LMutString::DispatchChanges() {
    if (listeners_.empty()) {
        return;
    }
    listeners_.Notify();
    // If listeners unsubscribed during Notify and emptied the list, UnsubscribeInternal has
    // already run; nothing is left to expire, so it is not repeated.
    AfterRemoval(listeners_.RemoveExpired() > 0);
}

const std::shared_ptr<Lint>& Lint::Zero() {
    static const auto zero = std::make_shared<Lint>(0);
    return zero;
}

const std::shared_ptr<Lint>& Lint::One() {
    static const auto one = std::make_shared<Lint>(1);
    return one;
}

std::string Lint::FormatInt(std::int32_t value) {
    // Widened before taking the absolute value, because the smallest 32-bit integer has no
    // positive counterpart in 32 bits.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the number of digits left is a multiple of three: 1234567 gets
        // one with 6 and with 3 digits left, giving "1 234 567". The i > 0 test keeps 123 from
        // starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ' ';
        }
        text += digits[i];
    }
    return text;
}

std::optional<std::string> LintMax::Text() const {
    // With a maximum of 99, 150 shows "99+" while 99 itself shows "99".
    if (max < value) {
        return FormatInt(max) + "+";
    }
    return FormatInt(value);
}

std::optional<std::string> Lfloat::Text() const { return detail::FormatFloat(value); }

std::shared_ptr<LStringDecorated> LStringDecorated::Append(const LStringPtr& str, char32_t value) {
    std::string character;
    detail::AppendUtf8(character, value);
    // Builds a new object around the same source and leaves `str` unchanged: appending '!' and
    // then '?' gives the suffix "!?". A null `str` fails the cast and ends up as a decoration
    // without a source.
    if (auto decorated = std::dynamic_pointer_cast<LStringDecorated>(str)) {
        return std::make_shared<LStringDecorated>(decorated->prefix, decorated->source,
                                                  decorated->suffix.value_or(std::string()) + character);
    }
    return std::make_shared<LStringDecorated>(std::nullopt, str, character);
}

std::shared_ptr<LStringDecorated> LStringDecorated::Prepend(const LStringPtr& str, char32_t value) {
    std::string character;
    detail::AppendUtf8(character, value);
    if (auto decorated = std::dynamic_pointer_cast<LStringDecorated>(str)) {
        return std::make_shared<LStringDecorated>(character + decorated->prefix.value_or(std::string()),
                                                  decorated->source, decorated->suffix);
    }
    return std::make_shared<LStringDecorated>(character, str, std::nullopt);
}

std::optional<std::string> LStringDecorated::Text() const {
    const std::string text = source ? source->ToString() : std::string();
    return prefix.value_or(std::string()) + text + suffix.value_or(std::string());
}

Subscription LStringDecorated::Subscribe(const std::shared_ptr<ILStringListener>& listener) {
    return source ? source->Subscribe(listener) : Subscription();
}

void LStringDecorated::Unsubscribe(const ILStringListener* listener) {
    if (source) {
        source->Unsubscribe(listener);
    }
}

LStringPtr operator+(const LStringPtr& str, char32_t value) { return LStringDecorated::Append(str, value); }
LStringPtr operator+(char32_t value, const LStringPtr& str) { return LStringDecorated::Prepend(str, value); }

}  // namespace korv::localization
