#pragma once

#include "platform/core/WideString.h"
#include "platform/data/Provider.h"

#include <QWidget>

#include <cstdint>

// The exports of the notes library. Texts are wide strings that stay the caller's; an output text is freed and
// replaced. The window is the caller's, over which the library's windows stand; it may be null.
extern "C" {

TAVRIN_EXPORT void PGenerarNotas(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString user,
                                 TavrinWideString form, TavrinWideString title, TavrinWideString field,
                                 TavrinWideString label, TavrinWideString value);
TAVRIN_EXPORT void PGenerarNotaUnica(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString user,
                                     TavrinWideString form, TavrinWideString unused, TavrinWideString field,
                                     TavrinWideString label, TavrinWideString value, int32_t number);
TAVRIN_EXPORT bool PExistenNotas(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString user,
                                 TavrinWideString form, TavrinWideString field, TavrinWideString value,
                                 TavrinWideString alias);
TAVRIN_EXPORT void PVerNota(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString user,
                            TavrinWideString form, int32_t number, TavrinWideString *modified);
/// The rows of the statement, which must name P_FOR_NOTA and P_USU_NOTA, in the notes report.
TAVRIN_EXPORT void PImprimirNota(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString user,
                                 TavrinWideString form, TavrinWideString field, TavrinWideString value,
                                 TavrinWideString alias, TavrinWideString commandText);
TAVRIN_EXPORT void VerMenuNota(tavrin::TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                               int32_t number, TavrinWideString *result);
TAVRIN_EXPORT void DelMenuNota(tavrin::TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                               int32_t number, TavrinWideString *result);
}
