#pragma once

#include <tuple>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "engine/core/object_ref.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// The screen tooltip of a text, with an optional button and header. Its button closes it with
// true; closing it any other way gives false. Main thread.
class TextTooltip : public GlobalToolTip,
                    public IDataView<std::tuple<korv::localization::LStringPtr, korv::localization::LStringPtr,
                                                korv::localization::LStringPtr>> {
public:
    // (text, button caption, header); the last two may be none.
    using Data = std::tuple<korv::localization::LStringPtr, korv::localization::LStringPtr, korv::localization::LStringPtr>;

    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<engine::core::SceneObject> button;
    engine::core::ObjectRef<LText> buttonText;

    static GUIPromise<TextTooltip> Show(korv::localization::LStringPtr text, engine::ui::UiRect* target,
                                        korv::localization::LStringPtr button = nullptr,
                                        korv::localization::LStringPtr header = nullptr,
                                        TooltipPosition position = ToolTipLike::UseDefault);
    // The text; the button only with a caption, the header only when given.
    void SetData(Data data) override;
    void ButtonClick() { CloseWithResult(true); }
    // Listens to its button, then the tooltip's own set-up.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(TextTooltip, (GlobalToolTip), (text, header, button, buttonText), (), ())

private:
    ButtonClickListener buttonClick_;
};

}  // namespace tamrows::client
