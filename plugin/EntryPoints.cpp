// The five entry points of an in-process server: the control's class and its type library are registered for the
// current user, and a container gets the control from the class object.
#include "plugin/SenvoraPluginAcx.h"

#include "platform/core/Registry.h"
#include "platform/remoting/InProcess.h"

#include <atomic>

namespace {

constexpr int32_t S_OK_ = 0;
constexpr int32_t S_FALSE_ = 1;
// The top bit of this literal is set, so as an int32_t it is negative, which is how COM marks
// failure. S_FALSE_ is 1 and still counts as success.
constexpr int32_t CLASS_E_CLASSNOTAVAILABLE_ = int32_t(0x80040111);
constexpr int32_t SELFREG_E_CLASS_ = int32_t(0x80040201);

std::atomic<int> liveControls{0};

const QString TypeLibraryKey = QStringLiteral("\\Software\\Classes\\TypeLib\\");

} // namespace

namespace {

// The count falls on the destroyed signal, so it stays right whether a container or a parent
// widget deletes the control.
tavrin::TSenvoraPluginAcx *CreateControl(QWidget *parent)
{
    auto *control = new tavrin::TSenvoraPluginAcx(parent);
    ++liveControls;
    QObject::connect(control, &QObject::destroyed, [] { --liveControls; });
    return control;
}

const tavrin::fenwarl::ClassObject Factory{&CreateControl};

} // namespace

TAVRIN_EXPORT int32_t DllGetClassObject(const char16_t *classId, const char16_t *, const void **object)
{
    // The result pointer is cleared before the class id is checked, so a caller refused for its id
    // finds null there.
    if (!object)
        return CLASS_E_CLASSNOTAVAILABLE_;
    *object = nullptr;
    if (QUuid::fromString(QStringView(classId)) != tavrin::fenwarl::ClassId)
        return CLASS_E_CLASSNOTAVAILABLE_;
    *object = &Factory;
    return S_OK_;
}

// One living control is enough to answer S_FALSE_, which asks the host to keep the library loaded
// while its code is in use.
TAVRIN_EXPORT int32_t DllCanUnloadNow()
{
    return liveControls.load() == 0 ? S_OK_ : S_FALSE_;
}

TAVRIN_EXPORT int32_t DllRegisterServer()
{
    return tavrin::Guarded([] {
        using namespace tavrin;
        RegisterInProcessClass({fenwarl::ProgramId, fenwarl::ClassId, QStringLiteral("Fenwarl.dll")});
        Registry registry;
        const QString library = TypeLibraryKey + ClassIdText(fenwarl::TypeLibraryId) + QStringLiteral("\\1.0");
        // Each OpenKey selects the key that the next WriteString goes to, so the pairs must stay
        // together and in order.
        registry.OpenKey(library, true);
        registry.WriteString({}, QStringLiteral("Fenwarl"));
        registry.OpenKey(library + QStringLiteral("\\409\\linux"), true);
        registry.WriteString({}, QStringLiteral("libFenwarl.so"));
        registry.OpenKey(QStringLiteral("\\Software\\Classes\\CLSID\\") + ClassIdText(fenwarl::ClassId), true);
        registry.WriteString({}, QStringLiteral("SenvoraPluginAcx Control"));
        registry.OpenKey(QStringLiteral("\\Software\\Classes\\CLSID\\") + ClassIdText(fenwarl::ClassId)
                             + QStringLiteral("\\TypeLib"),
                         true);
        registry.WriteString({}, ClassIdText(fenwarl::TypeLibraryId));
        registry.OpenKey(QStringLiteral("\\Software\\Classes\\CLSID\\") + ClassIdText(fenwarl::ClassId)
                             + QStringLiteral("\\MiscStatus"),
                         true);
        // The number is written in decimal, so 0x12000 is stored as the text 73728.
        registry.WriteString({}, QStringLiteral("%1").arg(0x12000));
    })
               ? S_OK_
               : SELFREG_E_CLASS_;
}

TAVRIN_EXPORT int32_t DllUnregisterServer()
{
    return tavrin::Guarded([] {
        using namespace tavrin;
        UnregisterInProcessClass(fenwarl::ClassId);
        // The key deleted is the library's own, one level above the "1.0" key that registration
        // opens.
        Registry().DeleteKey(TypeLibraryKey + ClassIdText(fenwarl::TypeLibraryId));
    })
               ? S_OK_
               : SELFREG_E_CLASS_;
}

// A nonzero value registers and zero unregisters; the second argument is ignored.
TAVRIN_EXPORT int32_t DllInstall(int32_t install, const char16_t *)
{
    return install ? DllRegisterServer() : DllUnregisterServer();
}
