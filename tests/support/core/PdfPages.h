#pragma once

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavrin {

/// What an outside reader finds in a PDF file, page by page.
inline QStringList PdfPages(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(60'000));
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace tavrin
