#pragma once

#include "platform/report/ReportModel.h"

#include <QTextDocument>
#include <QTextObjectInterface>

class QPaintDevice;

namespace tavrin {

/// Takes the place of the document's own image handler, which would read a picture's file by itself: a picture
/// keeps its place and shows nothing.
class BlockedPicture : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;
};

/// A document of report text in HTML that never loads anything from outside: pictures, style sheets and links to
/// files or the network are left out.
class RichTextDocument : public QTextDocument {
public:
    RichTextDocument(const QString &html, const TextStyle &style, double width);

    /// The height of the whole text, in design units.
    [[nodiscard]] double Height() const;
    /// The bottoms of its lines, top to bottom: where the text may be cut between pages.
    [[nodiscard]] std::vector<double> LineBottoms() const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    BlockedPicture pictures_;
};

/// A device of 96 dots per inch, on which text is measured, so that the pages come out the same on any screen.
[[nodiscard]] QPaintDevice &MeasureDevice();

} // namespace tavrin
