/*
 * Keeps a label showing a localized string and redraws it when the string or the current locale
 * changes. Enabling the label picks its selection style and runs Setup, which renders the string
 * and subscribes one listener to both sources; changes come back through LstringChange until
 * disabling drops the subscriptions. LText supplies a string on creation when none is set yet.
 * LTextAsianScaler listens to the locale on its own and switches the size and line spacing of the
 * LText beside it.
 */
#include "client/gui/text/ltext.h"

#include <algorithm>
#include <cmath>

#include "shared/framework/core/logger.h"
#include "shared/localization/locale.h"
#include "shared/localization/lstring_values.h"

namespace tamrows::client {

using korv::localization::Locale;
using korv::localization::LStringPtr;
using korv::localization::TextSelectionStyle;

// What the string and the locale hold (weakly): it reaches its label while the label lives.
class LTextBase::Listener final : public korv::localization::ILStringListener {
public:
    explicit Listener(LTextBase* label) : label_(label) {}
    void LstringChange() override {
        if (auto* label = label_.Get()) label->LstringChange();
    }

private:
    engine::core::ObjectRef<LTextBase> label_;
};

LTextBase::LTextBase() = default;

// The copy shares the string but takes neither the listener nor the subscriptions, which are tied
// to the other label; it gets its own in Setup.
LTextBase::LTextBase(const LTextBase& other)
    : engine::ui::TextLabel(other), valueColor(other.valueColor),
      cachedTextSelectionStyle(other.cachedTextSelectionStyle), locale_(other.locale_) {}

LTextBase::~LTextBase() = default;

void LTextBase::SetLocale(LStringPtr value) {
    // Compares pointers, not texts: another string object with the same text is still bound anew.
    // Passing null to a label that has no string returns here and leaves its raw text alone.
    if (value == locale_) return;
    if (ActiveAndEnabled()) {
        Unsetup();
        locale_ = std::move(value);
        Setup();
    } else {
        // Nothing is rendered while disabled; OnEnabled runs Setup with whatever string is stored
        // by then.
        locale_ = std::move(value);
    }
    // Unbinding clears the shown text at once; a label without a string keeps whatever raw text
    // it is given afterwards (a player's text), also across disabling and enabling.
    if (locale_ == nullptr) RawSetText(std::string());
}

void LTextBase::Setup() {
    if (locale_ != nullptr) {
        // The listener is made here rather than in the constructor: the table entry (and so its
        // reference) exists only once the label is attached.
        if (listener_ == nullptr) listener_ = std::make_shared<Listener>(this);
        // Setup may run again while set up (a recolouring): the old tokens go first, since
        // cancelling one removes the listener's first subscription, which may be the new one.
        Unsetup();
        RawSetText(locale_->ToString(cachedTextSelectionStyle));
        stringSubscription_ = locale_->Subscribe(listener_);
        localeSubscription_ = Locale::Subscribe(listener_);
    }
}

void LTextBase::Unsetup() {
    stringSubscription_.Reset();
    localeSubscription_.Reset();
}

void LTextBase::UpdateSelection() {
    // The style must be stored before Setup, which renders with the cached value.
    cachedTextSelectionStyle = GetSelectionStyle();
    Setup();
}

TextSelectionStyle LTextBase::GetSelectionStyle() const {
    if (!richText()) return TextSelectionStyle::None();
    const bool boldStyle = style() == engine::text::FontStyle::Bold || style() == engine::text::FontStyle::BoldItalic;
    // Bold marks a selection only where the label is not bold already, by its font style or by
    // "Bold" in its font name.
    const bool bold = !boldStyle && font().find("Bold") == std::string::npos;
    const float sum = valueColor.r * valueColor.r + valueColor.g * valueColor.g + valueColor.b * valueColor.b +
                      valueColor.a * valueColor.a;
    // A colour with all four parts at zero counts as not set. Opaque black does count as a colour,
    // since its alpha alone makes the sum 1.
    if (sum >= 1e-10f) return TextSelectionStyle::Color(valueColor.r, valueColor.g, valueColor.b, bold);
    return bold ? TextSelectionStyle::Bold() : TextSelectionStyle::None();
}

void LTextBase::SetSelectionColor(engine::math::Color color) {
    valueColor = color;
    Unsetup();
    UpdateSelection();
}

void LTextBase::SetStringText(const std::string& text) {
    if (!text.empty()) korv::Logger::Current().LogError("Should not set LText text as string -> " + text + " (" + Owner().Path() + ")");
    // While a string is bound the given text is dropped, so the label keeps its localized text.
    if (locale_ == nullptr) RawSetText(text);
}

void LTextBase::LstringChange() {
    if (!IsAlive() || locale_ == nullptr) return;
    RawSetText(locale_->ToString(cachedTextSelectionStyle));
}

void LTextBase::OnEnabled() {
    // Choosing the style again on each enabling picks up font or rich text changes made while the
    // label was disabled.
    UpdateSelection();
    engine::ui::TextLabel::OnEnabled();
}

void LTextBase::OnDisabled() {
    Unsetup();
    engine::ui::TextLabel::OnDisabled();
}

LText::LText(const LText& other) : LTextBase(other), key(other.key) {}

const LStringPtr& LText::NoLocalizationString() {
    static const LStringPtr text = korv::localization::LString::FromText(std::string("No localization"));
    return text;
}

void LText::AddVertexProcessor(VertexProcessor processor) { processors_.push_back(AddMeshHook(std::move(processor))); }

void LText::OnCreated() {
    engine::ui::TextLabel::OnCreated();
    // A string that was set earlier, or came with a copied label, wins over the authored key.
    if (locale() != nullptr) return;
    if (key.empty()) {
        SetLocale(NoLocalizationString());
    } else {
        // The raw text is read before SetLocale replaces it, so the authored text lives on as the
        // key's placeholder.
        SetLocale(std::make_shared<korv::localization::Lkey<>>(std::optional<std::string>(key), RawText()));
    }
}

class LTextAsianScaler::Listener final : public korv::localization::ILStringListener {
public:
    explicit Listener(LTextAsianScaler* scaler) : scaler_(scaler) {}
    void LstringChange() override {
        if (auto* scaler = scaler_.Get()) scaler->UpdateParameters();
    }

private:
    engine::core::ObjectRef<LTextAsianScaler> scaler_;
};

LTextAsianScaler::LTextAsianScaler(const LTextAsianScaler& other)
    : engine::core::Component(other), normalSize(other.normalSize), asianSize(other.asianSize),
      normalLineSpacing(other.normalLineSpacing), asianLineSpacing(other.asianLineSpacing) {}

LTextAsianScaler::~LTextAsianScaler() = default;

void LTextAsianScaler::ApplyAuthoringDefaults() {
    // A normal size of 0 stands for values not filled in yet; any other leaves all four fields as
    // they are.
    if (normalSize != 0) return;
    const LText* label = Get<LText>();
    if (label == nullptr) return;
    normalSize = static_cast<int>(label->size());
    // Rounded up, while the normal size is cut down: a label of size 33.5 gives 33 and 27 (from
    // 26.8). The Asian line spacing below is never less than 0.8.
    asianSize = static_cast<int>(std::ceil(label->size() * 0.8f));
    normalLineSpacing = label->lineSpacing();
    asianLineSpacing = std::max(label->lineSpacing(), 0.8f);
}

void LTextAsianScaler::UpdateParameters() {
    LText* label = Get<LText>();
    if (label == nullptr) return;
    const auto current = Locale::current();
    // Without a current locale the normal values apply.
    if (current != nullptr && current->asian) {
        label->SetSize(static_cast<float>(asianSize));
        label->SetLineSpacing(asianLineSpacing);
    } else {
        label->SetSize(static_cast<float>(normalSize));
        label->SetLineSpacing(normalLineSpacing);
    }
}

void LTextAsianScaler::OnEnabled() {
    // Locale changes are not heard while disabled, so the values are brought up to date here
    // before listening resumes.
    UpdateParameters();
    if (listener_ == nullptr) listener_ = std::make_shared<Listener>(this);
    localeSubscription_ = Locale::Subscribe(listener_);
}

void LTextAsianScaler::OnDisabled() { localeSubscription_.Reset(); }

}  // namespace tamrows::client
