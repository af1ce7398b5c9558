// The smallest program module of each kind: it writes every call it gets into "modulos.log" of the product
// folder, one line a call, and shows a window that names it. Loading and unloading it leave a line too, so that a
// file that was never loaded, or one let go too early, is plain to see.
#include "platform/core/Paths.h"
#include "platform/core/VersionInfo.h"
#include "platform/core/WideString.h"
#include "plugin/ModuleContract.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <string>

TAVRIN_VERSION_INFO(MODULE_VERSION, "Tavrin", "Módulo " MODULE_NAME, "Tavrin", "Tavrin");

namespace {

void Log(const QString &line)
{
    QFile log(QDir(tavrin::TavrinHome()).filePath(QStringLiteral("modulos.log")));
    if (log.open(QIODevice::Append))
        log.write((QStringLiteral(MODULE_NAME " ") + line + u'\n').toUtf8());
}

const bool loaded = (Log(QStringLiteral("cargado " MODULE_VERSION)), true);

// Unloading leaves a line too, written without Qt, which may be gone when the process ends.
struct UnloadMark {
    std::string log =
        QFile::encodeName(QDir(tavrin::TavrinHome()).filePath(QStringLiteral("modulos.log"))).toStdString();
    ~UnloadMark()
    {
        if (FILE *file = std::fopen(log.c_str(), "a")) {
            std::fputs(MODULE_NAME " liberado " MODULE_VERSION "\n", file);
            std::fclose(file);
        }
    }
} unloadMark;

QPointer<QWidget> window;
std::map<QString, QString> variables;

QWidget *MakeWindow(QWidget *parent)
{
    auto *made = new QWidget(parent);
    made->setObjectName(QStringLiteral(MODULE_NAME));
    auto *layout = new QVBoxLayout(made);
    layout->addWidget(new QLabel(QStringLiteral("Módulo " MODULE_NAME " " MODULE_VERSION), made));
    window = made;
    return made;
}

} // namespace

#if MODULE_LIBRARY
TAVRIN_EXPORT QWidget *TSvLoadDll(QWidget *parent, TavrinWideString item5, TavrinWideString item4,
                                  TavrinWideString item3, TavrinWideString item0, TavrinWideString item1,
                                  TavrinWideString item2, TavrinWideString item6, TavrinWideString version)
{
    QStringList texts;
    for (auto *text : {item5, item4, item3, item0, item1, item2, item6, version})
        texts << tavrin::FromWide(text);
    Log(QStringLiteral("TSvLoadDll ") + texts.join(u'|'));
    return MakeWindow(parent);
}

TAVRIN_EXPORT void TSvUnLoadDll()
{
    Log(QStringLiteral("TSvUnLoadDll"));
    delete window;
}
#else
TAVRIN_EXPORT QWidget *FormaCreate()
{
    Log(QStringLiteral("FormaCreate"));
    return MakeWindow(nullptr);
}

TAVRIN_EXPORT void FormaShow()
{
    Log(QStringLiteral("FormaShow"));
}

TAVRIN_EXPORT void FormaFree()
{
    Log(QStringLiteral("FormaFree"));
    delete window;
}

TAVRIN_EXPORT void ParametrosMenu(const QString &servidorWeb, const QString &servidorRpt, const QString &servidorRpt1,
                                  const QString &servidorRpt2, const QString &servidorFTP, const QString &servidor,
                                  const QString &alias, const QString &protocolo, const QString &inicio)
{
    Log(QStringLiteral("ParametrosMenu ")
        + QStringList{servidorWeb, servidorRpt, servidorRpt1, servidorRpt2, servidorFTP, servidor, alias, protocolo,
                      inicio}
              .join(u'|'));
}

TAVRIN_EXPORT void ParametrosWorkFlow(int32_t empresa, int32_t flujo, int32_t etapa, int32_t caso, int32_t seguimiento,
                                      TavrinWideString servidor, TavrinWideString verWfEditr)
{
    Log(QStringLiteral("ParametrosWorkFlow %1|%2|%3|%4|%5|%6|%7")
            .arg(empresa)
            .arg(flujo)
            .arg(etapa)
            .arg(caso)
            .arg(seguimiento)
            .arg(tavrin::FromWide(servidor), tavrin::FromWide(verWfEditr)));
}

#define SETTER(name)                                                                                                   \
    TAVRIN_EXPORT void name(TavrinWideString value)                                                                    \
    {                                                                                                                  \
        Log(QStringLiteral(#name " ") + tavrin::FromWide(value));                                                      \
    }
SETTER(Set_Params)
#if !MODULE_WITHOUT_PARAMETROS
SETTER(Set_Parametros)
#endif
SETTER(Set_men_para)
SETTER(Set_VersionCli)
SETTER(Set_UbicacionCli)
SETTER(Set_Alias)
SETTER(Set_Protocolo)

TAVRIN_EXPORT void EjecutarMetodo(const QString &metodo, const QString &parametros)
{
    Log(QStringLiteral("EjecutarMetodo ") + metodo + u'|' + parametros);
}

TAVRIN_EXPORT void AsignarVariable(const QString &variable, const QString &valor)
{
    variables[variable] = valor;
}

// The host looks it up by name and calls it from C++, so the string crosses no C boundary.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
TAVRIN_EXPORT QString LeerVariable(const QString &variable)
{
    return variables[variable];
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

TAVRIN_EXPORT int32_t TerminarSeguimiento()
{
    return 7;
}

TAVRIN_EXPORT int32_t InvalidarSeguimiento()
{
    return 8;
}

TAVRIN_EXPORT int32_t WorkFlowConfig(int32_t plaCont, TavrinWideString frmCodi, TavrinWideString modificar)
{
    Log(QStringLiteral("WorkFlowConfig %1|%2|%3")
            .arg(plaCont)
            .arg(tavrin::FromWide(frmCodi), tavrin::FromWide(modificar)));
    return plaCont + 1;
}
#endif

// The proxy that a module names for the protocols other than the product's own.
TAVRIN_EXPORT TavrinWideString getServerGuidNet()
{
    return tavrin::ToWide(QStringLiteral(MODULE_PROXY_GUID));
}

TAVRIN_EXPORT TavrinWideString getServerNameNet()
{
    return tavrin::ToWide(QStringLiteral(MODULE_PROXY_NAME));
}

TAVRIN_EXPORT TavrinWideString getServerPublicT()
{
    return tavrin::ToWide(QStringLiteral("5c1e7a0d93b24f68"));
}
