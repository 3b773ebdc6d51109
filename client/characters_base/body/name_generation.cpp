/*
 * Pairs each name key with the member name it goes by and returns the descriptor by value, so
 * every call builds a new one.
 */
#include "client/characters_base/body/name_generation.h"

namespace tamrows::client {

korv::localization::StaticKeyClass NameGeneration::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "NameGeneration";
    type.fields = {StaticKeyField::Key("FirstName", FirstName), StaticKeyField::Key("LastName", LastName),
                   StaticKeyField::Key("NameTemplate", NameTemplate)};
    return type;
}

}  // namespace tamrows::client
