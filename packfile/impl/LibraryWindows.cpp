// Where the library's windows come from.  The browse dialog's window, and
// a message box on SDL, need the SDL backend: it is the module beside this
// library, loaded the first time one of them opens, so that a host that
// only reads or writes packs loads no window, sound or display library.
#include "platform/dialog/DialogBackend.h"
#include "platform/host/Module.h"

namespace {

const bool g_windowModuleNamed = [] {
    plat::DialogBackend::UseSdlModule(plat::Module::OwnFolder());
    return true;
}();

}  // namespace
