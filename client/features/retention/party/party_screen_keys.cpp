#include "client/features/retention/party/party_screen.h"

namespace tamrows::client {

korv::localization::StaticKeyClass PartyScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "PartyScreen";
    type.fields = {StaticKeyField::Collection("FinishResult", &FinishResult)};
    return type;
}

}  // namespace tamrows::client
