/*
 * Builds the table that ties the names of the party screen's localization keys to the key objects
 * the screen takes its texts from.
 */
#include "client/features/retention/party/party_screen.h"

namespace tamrows::client {

korv::localization::StaticKeyClass PartyScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PartyScreen";
    // Each string repeats the spelling of its member by hand, so the compiler does not notice when
    // the two drift apart. FinishResult goes in by address, as a collection.
    type.fields = {StaticKeyField::Key("Header", Header),
                   StaticKeyField::Key("Score", Score),
                   StaticKeyField::Key("CardsLeft", CardsLeft),
                   StaticKeyField::Key("Description", Description),
                   StaticKeyField::Key("ClosePartyMessage", ClosePartyMessage),
                   StaticKeyField::Key("Leave", Leave),
                   StaticKeyField::Key("Stay", Stay),
                   StaticKeyField::Key("HintText", HintText),
                   StaticKeyField::Key("MoreMovesWithBattlePass", MoreMovesWithBattlePass),
                   StaticKeyField::Key("MoreMovesWithAds", MoreMovesWithAds),
                   StaticKeyField::Collection("FinishResult", &FinishResult)};
    return type;
}

}  // namespace tamrows::client
