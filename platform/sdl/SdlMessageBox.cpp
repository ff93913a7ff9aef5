#include "platform/sdl/SdlMessageBox.h"

#include <SDL.h>

#include "platform/host/BoxProcesses.h"
#include "platform/host/TerminationSignal.h"

namespace plat {

int SdlMessageBox::Show(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    BoxProcesses::Showing showing;
    SDL_MessageBoxButtonData yesNo[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    SDL_MessageBoxButtonData ok[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    bool isYesNo = (style & MB_TYPEMASK) == MB_YESNO;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    unsigned icon = style & 0xF0;
    if (icon == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = static_cast<SDL_Window*>(owner);
    data.title = caption;
    data.message = text;
    data.numbuttons = isYesNo ? 2 : 1;
    data.buttons = isYesNo ? yesNo : ok;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // A box owned by a window that cannot host it: try once without
        // owner (not a box closed because the program is ending).
        if (data.window == nullptr || BoxProcesses::Ending() || TerminationSignal::Requested() != 0)
            return 0;
        data.window = nullptr;
        if (SDL_ShowMessageBox(&data, &pressed) != 0)
            return 0;
    }
    if (pressed < 0)  // closed without a button: the escape answer
        pressed = isYesNo ? IDNO : IDOK;
    return pressed;
}

}  // namespace plat
