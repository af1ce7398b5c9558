#pragma once

#include "platform/core/Export.h"

class QWidget;

/// Plays sound number `sound` of the desktop's sound theme (6: an operation completed) through its player when one
/// is installed, else the desktop's bell. Does not wait for the sound to end.
TAVRIN_EXPORT void GenerarSonido(QWidget *application, int sound);
