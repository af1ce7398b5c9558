#pragma once

#include "platform/core/WideString.h"
#include "platform/data/Provider.h"

#include <QWidget>

#include <cstdint>

namespace tavrin {
class SClientDataSet;
} // namespace tavrin

// The exports of the cube library. Each shows one modal window over the caller's window (which may be null) and
// destroys it before it returns; errors reach the caller after the window is gone. Texts stay the caller's; the
// connection and the dataset are borrowed for the call and the dataset is never changed.
extern "C" {

/// A new cube on the screen's data.
TAVRIN_EXPORT void FGenerarGrafica(QWidget *window, tavrin::TRemoteServer *server, tavrin::SClientDataSet *dataSet,
                                   TavrinWideString program, TavrinWideString user);
/// A stored cube on the screen's current data; it cannot be stored again from there.
TAVRIN_EXPORT void FAbrirGraficaDinamica(QWidget *window, tavrin::TRemoteServer *server, int16_t number,
                                         TavrinWideString program, tavrin::SClientDataSet *dataSet);
/// A cube on the screen's statement, run again with its parameters.
TAVRIN_EXPORT void FAbrirGraficaDinamicaSQL(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString program,
                                            tavrin::SClientDataSet *dataSet);
TAVRIN_EXPORT void FEditarGraficaDinamica(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString program);
TAVRIN_EXPORT void FEliminarGraficaDinamica(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString program);
}
