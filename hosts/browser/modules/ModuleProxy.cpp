// The proxy of the employee module: the in-process class through which a screen of a web page reaches the
// application server when the page names a protocol other than the product's own. Whatever name the module
// registers it under, it is the platform's link to the server's class for master screens.
#include "platform/core/VersionInfo.h"
#include "platform/remoting/InProcess.h"
#include "platform/remoting/enlace/Enlace.h"

TAVRIN_VERSION_INFO("1.0.0.0", "Tavrin", "Enlace de los módulos de la página", "Tavrin", "Tavrin");

TAVRIN_EXPORT tavrin::RemoteModule *TavrinCreateModule(const char16_t *)
{
    return tavrin::enlace::CreateModule(u"TavrinServidor.Maestro");
}

static_assert(std::is_same_v<decltype(TavrinCreateModule), tavrin::ModuleFactory>);
