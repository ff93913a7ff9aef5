#include "platform/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <algorithm>

#include "platform/dialog/BoxPlacement.h"
#include "platform/host/BoxProcesses.h"
#include "platform/host/TerminationSignal.h"
#include "platform/sdl/SdlVideo.h"

namespace plat {

namespace {

// The window SDL is told owns a box (BoxPlacement): a stand-in, never shown,
// that makes SDL put the box centred on its real owner and whole on the
// owner's screen.  A full-screen owner is handed over itself (it covers its
// screen, and a box must stay above it); so is none.  A stand-in is made
// only on the thread that runs the windows: SDL's windows belong to it.
class CBoxOwner {
public:
    CBoxOwner(SDL_Window* owner, const char* text, int buttons) : m_owner(owner)
    {
        if (owner == nullptr || (SDL_GetWindowFlags(owner) & SDL_WINDOW_FULLSCREEN) != 0)
            return;
        if (!SdlVideo::OnVideoThread()) {
            m_owner = nullptr;
            return;
        }
        Rect rc{}, screen{};
        SDL_GetWindowPosition(owner, &rc.left, &rc.top);
        SDL_GetWindowSize(owner, &rc.right, &rc.bottom);
        rc.right += rc.left;
        rc.bottom += rc.top;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(owner), 0), &usable) != 0)
            return;
        screen = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        const Rect target = BoxPlacement::Place(rc, BoxPlacement::EstimateSdlBox(text, buttons), screen);
        const Rect standIn = BoxPlacement::StandInOwner(target);
        m_standIn = SDL_CreateWindow("", standIn.left, standIn.top, standIn.right - standIn.left,
                                     standIn.bottom - standIn.top, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (m_standIn != nullptr)
            SDL_SetWindowModalFor(m_standIn, owner);
    }
    ~CBoxOwner()
    {
        if (m_standIn != nullptr)
            SDL_DestroyWindow(m_standIn);
    }
    CBoxOwner(const CBoxOwner&) = delete;
    CBoxOwner& operator=(const CBoxOwner&) = delete;

    SDL_Window* Get() const { return m_standIn != nullptr ? m_standIn : m_owner; }

private:
    SDL_Window* m_owner;
    SDL_Window* m_standIn = nullptr;
};

}  // namespace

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
    const CBoxOwner boxOwner(static_cast<SDL_Window*>(owner), text, isYesNo ? 2 : 1);
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = boxOwner.Get();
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
