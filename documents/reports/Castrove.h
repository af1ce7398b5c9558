#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"

#include <cstdint>

class QWidget;

namespace tavrin {
class TDataSet;
class TRemoteServer;
} // namespace tavrin

// The dynamic reports of a screen. Each export makes the caller's window the owner of its windows, shows them
// modally and frees them before it returns. The connection and the dataset are the caller's, borrowed for the call.
// An error that happens while none of the library's windows is open leaves the export as an exception.

/// Picks fields of `pQr`, generates, designs and stores reports; `pBoCreoReporte` tells whether one was stored.
/// An empty `pStSQL` takes the statement of the dataset.
TAVRIN_EXPORT void CrearReporteDinamico(QWidget *AppHandle, intptr_t Reservado, tavrin::TRemoteServer *pDCServidor,
                                        int16_t pSmCodiEmpr, TavrinWideString pStNombProg, TavrinWideString pStCodiUsua,
                                        TavrinWideString pStPassWord, TavrinWideString pNombreForma,
                                        TavrinWideString pStTituloForma, bool pBoUsuaAudi, tavrin::TDataSet *pQr,
                                        TavrinWideString pStSQL, bool *pBoCreoReporte);

/// Reopens stored report `pInRmt` of the program on the caller's current statement, to preview or design it.
TAVRIN_EXPORT void AbrirReporteDinamico(QWidget *AppHandle, intptr_t Reservado, tavrin::TRemoteServer *pDCServidor,
                                        int16_t pSmCodiEmpr, TavrinWideString pStNombProg, TavrinWideString pStCodiUsua,
                                        TavrinWideString pStPassWord, TavrinWideString pStTituloForma, int32_t pInRmt,
                                        tavrin::TDataSet *pQr, TavrinWideString pStSQL);

/// Deletes catalogue rows the user marks; `pBoEliminoReporte` tells whether the user confirmed a deletion.
TAVRIN_EXPORT void EliminarReporteDinamico(QWidget *AppHandle, intptr_t Reservado, tavrin::TRemoteServer *pDCServidor,
                                           int16_t pSmCodiEmpr, TavrinWideString pStNombProg,
                                           TavrinWideString pStCodiUsua, TavrinWideString pStPassWord,
                                           TavrinWideString pNombreForma, TavrinWideString pStTituloForma,
                                           bool *pBoEliminoReporte);

/// Renames stored reports or changes the paths of their files.
TAVRIN_EXPORT void EditarReporteDinamico(QWidget *AppHandle, intptr_t Reservado, tavrin::TRemoteServer *pDCServidor,
                                         int16_t pSmCodiEmpr, TavrinWideString pStNombProg,
                                         TavrinWideString pStCodiUsua, TavrinWideString pStPassWord,
                                         TavrinWideString pNombreForma, TavrinWideString pStTituloForma);
