#pragma once

#include "platform/report/ReportModel.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace tavrin {

/// One thing drawn on a prepared page, in design units from the page's top left corner.
struct PreparedItem {
    enum class Kind : quint8 {
        /// One line of text.
        Text,
        /// A background and a frame.
        Box,
        Shape,
        Picture,
        /// A band of an HTML document: the part from `offset` down, `rect.height()` tall, `rect.width()` wide.
        RichText,
    };
    Kind kind = Kind::Text;
    QRectF rect;
    /// The line, or the HTML.
    QString text;
    /// Into the report's fonts.
    int font = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    /// Text: its colour. Box and shape: the fill, when `fill` is set.
    QColor color = Qt::black;
    bool fill = false;
    ElementFrame frame;
    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    double penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
    QByteArray picture;
    bool stretchPicture = false;
    bool centerPicture = false;
    double offset = 0;

    friend bool operator==(const PreparedItem &, const PreparedItem &) = default;
};

struct PreparedPage {
    QSizeF size;
    std::vector<PreparedItem> items;

    friend bool operator==(const PreparedPage &, const PreparedPage &) = default;
};

/// The finished pages of a report: what the preview, the printer, PDF and page files all show.
struct TAVRIN_API PreparedReport {
    QString title;
    std::vector<TextStyle> fonts;
    std::vector<PreparedPage> pages;

    /// The index of that style in `fonts`, which gets it when missing.
    int FontIndex(const TextStyle &style);
    /// The text of a page, line by line in reading order, for searching.
    [[nodiscard]] QStringList PageText(int page) const;

    friend bool operator==(const PreparedReport &, const PreparedReport &) = default;
};

/// Draws a page with `scale` device pixels per design unit; the painter's origin is the page's top left corner.
TAVRIN_API void DrawPage(QPainter &painter, const PreparedReport &report, int page, double scale);

/// Prints pages `from` to `to` (counting from 1; 0 is the last) on a printer or a PDF writer, one page a sheet,
/// each page scaled to fit the sheet when the sizes differ.
TAVRIN_API void PrintPages(QPagedPaintDevice &device, const PreparedReport &report, int from = 1, int to = 0);

/// Writes the pages to a PDF file with its text as text, in embedded fonts. The file is written beside and then
/// renamed, so that a failure leaves no half-written file; raises a file error.
TAVRIN_API void ExportPdf(const PreparedReport &report, const QString &path, const QString &title = {},
                          const QString &author = {});

} // namespace tavrin
