/*
 * Keeps one services object, built on first use; resetting assigns defaults into it, so references
 * stay valid.
 */
#include "client/gui/core/gui_services.h"

namespace tamrows::client {

GuiServices& GuiServices::Current() {
    static GuiServices services;
    return services;
}

void GuiServices::Reset() { Current() = GuiServices(); }

}  // namespace tamrows::client
