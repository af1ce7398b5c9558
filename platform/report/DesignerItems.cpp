/*
 * Gives each element the text that stands for it: its own words, a [dataset.field] reference, an
 * {expression} or the name of its kind.
 */
#include "platform/report/DesignerItems.h"

#include "platform/report/ReportFiles.h"

#include <QTextDocument>

namespace tavrin {

QString ElementCaption(const ReportElement &element)
{
    switch (element.kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
        return element.text;
    case ElementKind::DataField:
    case ElementKind::DataRichText:
    case ElementKind::DataImage:
        // The two-argument arg() fills both marks in one pass, so a %2 inside a dataset name stays
        // as it is.
        return QStringLiteral("[%1%2]").arg(element.dataSet.isEmpty() ? QString() : element.dataSet + u'.',
                                            element.field);
    case ElementKind::Expression:
        return QStringLiteral("{%1}").arg(element.text);
    case ElementKind::SystemField:
        return element.text + u'[' + SystemDataName(element.system) + u']';
    case ElementKind::RichText: {
        QTextDocument document;
        document.setHtml(element.text);
        return document.toPlainText();
    }
    case ElementKind::Image:
        // An image that has its picture needs no caption; an empty one shows its kind instead.
        return element.picture.isEmpty() ? ElementKindName(element.kind) : QString();
    default:
        return {};
    }
}

} // namespace tavrin
