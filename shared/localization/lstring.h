#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "shared/localization/detail/listener_list.h"
#include "shared/localization/lstring_listener.h"
#include "shared/localization/subscription.h"
#include "shared/localization/text_selection_style.h"

namespace korv::localization {

class ILkey;

// A player-visible text that renders on demand in the current locale. Held through
// std::shared_ptr (LStringPtr) wherever it is kept; strings that notify (LMutString) must live in
// one, since their subscription tokens find them through it. Main thread for subscriptions;
// rendering may run on any thread.
class LString : public std::enable_shared_from_this<LString> {
public:
    virtual ~LString() = default;

    // The text in the current locale without highlight markup; none when there is no text.
    virtual std::optional<std::string> Text() const = 0;
    // The text with the style's markup around argument values (plain strings ignore the style).
    virtual std::optional<std::string> Text(const TextSelectionStyle& /*selectionStyle*/) const { return Text(); }
    // Text() with none as the empty text.
    std::string ToString() const { return Text().value_or(std::string()); }
    std::string ToString(const TextSelectionStyle& selectionStyle) const {
        return Text(selectionStyle).value_or(std::string());
    }

    // Follows this string's own changes (arguments, nested strings, timers); the token cancels.
    // Strings that never change return an empty token.
    virtual Subscription Subscribe(const std::shared_ptr<ILStringListener>& /*listener*/) { return {}; }
    // Removes the first subscription of `listener`, if any.
    virtual void Unsubscribe(const ILStringListener* /*listener*/) {}

    // Gives strings with arguments a new argument value; values of another type are ignored.
    template <class T>
    void SetData(const T& data) {
        SetDataErased(typeid(T), &data);
    }

    // The key the text comes from, or null.
    virtual const ILkey* keySource() const = 0;
    // True when the string has nothing to show.
    virtual bool empty() const = 0;

    // The integer conversion: shared instances for 0 and 1, a new Lint otherwise.
    static std::shared_ptr<LString> FromInt(std::int32_t value);
    // The explicit text conversion: an Lprimitive holding the text unchanged in every language.
    static std::shared_ptr<LString> FromText(std::optional<std::string> value);

protected:
    // SetData's type-erased form: `data` points to a value of type `type`.
    virtual void SetDataErased(const std::type_info& /*type*/, const void* /*data*/) {}
};

using LStringPtr = std::shared_ptr<LString>;

// The base of strings that notify their listeners when their text changes. Idle until the first
// listener arrives (SubscribeInternal starts following its sources) and idle again after the last
// leaves (UnsubscribeInternal). Listeners are held weakly; one listener may subscribe twice.
class LMutString : public LString {
public:
    Subscription Subscribe(const std::shared_ptr<ILStringListener>& listener) override;
    void Unsubscribe(const ILStringListener* listener) override;
    // True while at least one listener is subscribed.
    bool subscribed() const { return !listeners_.empty(); }
    // Calls LstringChange on every listener (over a snapshot); listeners that died are dropped.
    void DispatchChanges();

protected:
    virtual void SubscribeInternal() {}
    virtual void UnsubscribeInternal() {}

private:
    void RemoveOwned(const std::weak_ptr<ILStringListener>& listener);
    void AfterRemoval(bool removed);

    detail::ListenerList listeners_;
};

}  // namespace korv::localization
