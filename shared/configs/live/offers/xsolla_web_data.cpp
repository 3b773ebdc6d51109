#include "shared/configs/live/offers/xsolla_web_data.h"

namespace tamrows::configs {

std::vector<XSollaWebData::XsollaLocale> XSollaWebData::DefaultLocales() {
    using L = SystemLanguage;
    return {{L::English, "en-US"},    {L::Chinese, "zh-CN"},    {L::Russian, "ru-RU"},
            {L::ChineseTraditional, "zh-TW"}, {L::French, "fr-FR"}, {L::German, "de-DE"},
            {L::Turkish, "tr-TR"},    {L::Spanish, "es-ES"},    {L::Portuguese, "pt-BR"},
            {L::Italian, "it-IT"},    {L::Korean, "ko-KR"},     {L::Japanese, "ja-JP"}};
}

}  // namespace tamrows::configs
