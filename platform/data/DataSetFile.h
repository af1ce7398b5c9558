#pragma once

// Internal to the data library: the XML file of a client dataset.

#include "platform/data/DataSet.h"

class QIODevice;

namespace tavrin {

/// The columns with their types, sizes and flags, the rows, and the change log with the values as read, so that a
/// dataset saved with pending changes reloads with them.
void WriteDataImage(QIODevice &device, const DataImage &image);

/// Refuses a damaged or foreign file, an unknown version, or one deeper or larger than a dataset file can be, with a
/// file error that names `path`.
[[nodiscard]] DataImage ReadDataImage(const QByteArray &content, const QString &path);

} // namespace tavrin
