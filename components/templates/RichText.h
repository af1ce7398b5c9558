#pragma once

#include "platform/core/Export.h"

#include <QByteArray>

class QTextDocument;

namespace tavrin {

/// The rich text that templates and letters are kept in: paragraphs with their alignment, tabs and line breaks,
/// fonts, sizes, colours, bold, italic and underline, characters through the code page of their font or as Unicode
/// escapes. What it does not know (pictures, tables of styles, fields' instructions, document information) is skipped.
namespace RichText {

/// Whether the bytes are rich text rather than plain text.
[[nodiscard]] TAVRIN_API bool IsRichText(const QByteArray &bytes);

/// Replaces the document's content with the rich text. Damaged text is read as far as it makes sense, never beyond
/// its depth or size bounds; groups nested deeper than this are skipped whole.
TAVRIN_API void Read(const QByteArray &rtf, QTextDocument &document);
inline constexpr int MaxDepth = 200;

/// The document as rich text, in the system's code page with Unicode escapes for what it lacks.
[[nodiscard]] TAVRIN_API QByteArray Write(const QTextDocument &document);

} // namespace RichText

} // namespace tavrin
