#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/debug_click_handler.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/math/color.h"
#include "engine/ui/text_label.h"
#include "shared/localization/ilkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/subscription.h"
#include "shared/localization/text_selection_style.h"

namespace tamrows::client {

// The base of the localized labels: a text label bound to a localized string, rendered with the
// highlight markup its font and value colour call for, and rendered again when the string reports
// a change or the locale changes. It follows both exactly while it is enabled, through a listener
// object it owns (strings and the locale hold listeners weakly), so a destroyed label is skipped.
// Main thread.
class LTextBase : public engine::ui::TextLabel, public IDebugClickHandler {
public:
    LTextBase();
    LTextBase(const LTextBase& other);
    ~LTextBase() override;

    // The bound string; binding the one already bound does nothing.
    const korv::localization::LStringPtr& locale() const { return locale_; }
    void SetLocale(korv::localization::LStringPtr value);

    // Renders the bound string and follows it and the locale; without one, empties the text.
    void Setup();
    // Stops following the string and the locale.
    void Unsetup();
    // Computes the highlight style, then Setup.
    void UpdateSelection();
    // None without rich text; the value colour's markup (bold unless the label is bold already)
    // when it is not all zero; else bold markup unless the label is bold already.
    korv::localization::TextSelectionStyle GetSelectionStyle() const;
    void SetSelectionColor(engine::math::Color color);
    // Binds an LString when none is bound, then hands `data` to the bound string.
    template <class T>
    void SetData(const T& data) {
        if (locale_ == nullptr) {
            if constexpr (std::is_convertible_v<T, korv::localization::LStringPtr>) SetLocale(data);
        }
        if (locale_ != nullptr) locale_->SetData(data);
    }
    // The label's text without any check.
    void RawSetText(std::string text) { engine::ui::TextLabel::SetText(std::move(text)); }
    const std::string& RawText() const { return engine::ui::TextLabel::text(); }
    const std::string& textAsString() const { return RawText(); }
    // Writing a plain text into a localized label logs an error; it is shown only when no string
    // is bound.
    virtual void SetStringText(const std::string& text);
    // Renders the bound string again (the string or the locale changed).
    virtual void LstringChange();
    // A label does not handle developer clicks.
    bool HandleDebugClick(ICheatInterface*) override { return false; }

    void OnEnabled() override;
    void OnDisabled() override;

    // The colour of highlighted argument values; all zero: none.
    engine::math::Color valueColor{0, 0, 0, 0};
    korv::localization::TextSelectionStyle cachedTextSelectionStyle = korv::localization::TextSelectionStyle::None();

private:
    class Listener;
    korv::localization::LStringPtr locale_;
    std::shared_ptr<Listener> listener_;
    korv::localization::Subscription stringSubscription_;
    korv::localization::Subscription localeSubscription_;
};

// The label every screen uses: bound to a string (a key authored on it, else "No localization"),
// a view of one LString in lists, with optional processors of its mesh.
class LText : public LTextBase, public IDataView<korv::localization::LStringPtr> {
public:
    using VertexProcessor = engine::ui::TextLabel::MeshHook;

    LText() = default;
    LText(const LText& other);

    // The fixed text "No localization".
    static const korv::localization::LStringPtr& NoLocalizationString();

    const korv::localization::LStringPtr& text() const { return locale(); }
    void SetText(korv::localization::LStringPtr value) { SetLocale(std::move(value)); }
    void SetData(korv::localization::LStringPtr data) override { SetLocale(std::move(data)); }
    using IDataView<korv::localization::LStringPtr>::SetData;
    // Appends a processor run after each mesh build with the text, its layout and the mesh.
    void AddVertexProcessor(VertexProcessor processor);

    // Binds the authored key (with the authored text as placeholder), or "No localization".
    void OnCreated() override;

    // The key text authored on the label.
    std::string key;

private:
    std::vector<engine::core::Subscription> processors_;
};
BOOST_DESCRIBE_STRUCT(LText, (), (key, valueColor))

// The label of texts typed by players: plain text, never localized, without the error log.
class UserInputText : public LTextBase {
public:
    const std::string& text() const { return RawText(); }
    void SetText(std::string value) { RawSetText(std::move(value)); }
    void SetStringText(const std::string& text) override { RawSetText(text); }
};

// Beside an LText: the label's size and line spacing for Asian languages (the current locale's
// flag) or the others, updated on enabling and on every locale change.
class LTextAsianScaler : public engine::core::Component {
public:
    LTextAsianScaler() = default;
    LTextAsianScaler(const LTextAsianScaler& other);
    ~LTextAsianScaler() override;

    int normalSize = 0;
    int asianSize = 0;
    float normalLineSpacing = 0;
    float asianLineSpacing = 0;

    // While normalSize is 0 and an LText is beside: the defaults from the label (normal: its size
    // and spacing; Asian: the ceiling of 0.8 of its size, and at least 0.8 spacing).
    void ApplyAuthoringDefaults();
    void UpdateParameters();
    void OnAfterRead() override { ApplyAuthoringDefaults(); }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    class Listener;
    std::shared_ptr<Listener> listener_;
    korv::localization::Subscription localeSubscription_;
};
BOOST_DESCRIBE_STRUCT(LTextAsianScaler, (), (normalSize, asianSize, normalLineSpacing, asianLineSpacing))

}  // namespace tamrows::client
