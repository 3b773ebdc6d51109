// The mailbox refreshed from the server's mail service (the server alone runs it).
#include "shared/modules/mail/mailbox.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Mailbox;

std::vector<Move> MailboxMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Mailbox::RefreshMail{}); });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeMailboxGenerator() { return std::make_unique<MovesGenerator>("Mailbox", 2, MailboxMoves()); }

}  // namespace tamrows::soak
