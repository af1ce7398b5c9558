#pragma once

#include "platform/report/Prepared.h"

namespace tavrin {

// Report designs (".QR2") and prepared pages (".QRP") are files of our own: a marked header with the kind, the
// version, the length and a checksum, and the content in CBOR. A reader checks all of it and every value it takes,
// so that a cut, damaged or foreign file ends in a file error with a Spanish message, never in a crash or a hang.

/// The versions written now; a newer file is refused with a message that says so.
inline constexpr int ReportFileVersion = 1;
inline constexpr int PreparedFileVersion = 1;

/// Replaces the file as a whole. With `backup`, a file already there is first copied to the same name with the
/// extension ".BAK".
TAVRIN_API void SaveReportDefinition(const ReportDefinition &report, const QString &path, bool backup = false);
[[nodiscard]] TAVRIN_API ReportDefinition LoadReportDefinition(const QString &path);

TAVRIN_API void SavePreparedReport(const PreparedReport &report, const QString &path);
[[nodiscard]] TAVRIN_API PreparedReport LoadPreparedReport(const QString &path);

/// Elements as the clipboard carries them between designers.
[[nodiscard]] TAVRIN_API QByteArray EncodeElements(const std::vector<ReportElement> &elements);
/// Raises a file error when the bytes are not elements.
[[nodiscard]] TAVRIN_API std::vector<ReportElement> DecodeElements(const QByteArray &bytes);
/// The clipboard's type for them.
inline constexpr char ElementsMimeType[] = "application/x-tavrin-report-elements";

} // namespace tavrin
