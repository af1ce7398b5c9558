#pragma once

// The plain functions that a program module exports by name, for the control that loads it into a web page.
// A wide text is a TavrinWideString: borrowed when passed in, the caller's when passed out. A native text is a
// QString, which both sides share. A window is a QWidget that the control may take as its child.

#include "platform/core/WideString.h"

#include <QString>

class QWidget;

namespace tavrin::fenwarl {

using FormaCreateFunction = QWidget *();
using FormaShowFunction = void();
using FormaFreeFunction = void();
using ParametrosMenuFunction = void(const QString &servidorWeb, const QString &servidorRpt, const QString &servidorRpt1,
                                    const QString &servidorRpt2, const QString &servidorFTP, const QString &servidor,
                                    const QString &alias, const QString &protocolo, const QString &inicio);
using ParametrosWorkFlowFunction = void(int32_t empresa, int32_t flujo, int32_t etapa, int32_t caso,
                                        int32_t seguimiento, TavrinWideString servidor, TavrinWideString verWfEditr);
/// Set_Params, Set_Parametros, Set_men_para, Set_VersionCli, Set_UbicacionCli, Set_Alias, Set_Protocolo.
using SetTextFunction = void(TavrinWideString value);
/// getServerGuidNet, getServerNameNet, getServerPublicT.
using GetTextFunction = TavrinWideString();
using EjecutarMetodoFunction = void(const QString &metodo, const QString &parametros);
using AsignarVariableFunction = void(const QString &variable, const QString &valor);
using LeerVariableFunction = QString(const QString &variable);
/// TerminarSeguimiento, InvalidarSeguimiento.
using SeguimientoFunction = int32_t();
using WorkFlowConfigFunction = int32_t(int32_t plaCont, TavrinWideString frmCodi, TavrinWideString modificar);
using CambiarAlturaFunction = void(int32_t altura);

/// A product library module: the parent window, then item 5, 4, 3, 0, 1, 2 and 6 of the page's list and the
/// version text.
using TSvLoadDllFunction = QWidget *(QWidget *parent, TavrinWideString item5, TavrinWideString item4,
                                     TavrinWideString item3, TavrinWideString item0, TavrinWideString item1,
                                     TavrinWideString item2, TavrinWideString item6, TavrinWideString version);
using TSvUnLoadDllFunction = void();

} // namespace tavrin::fenwarl
