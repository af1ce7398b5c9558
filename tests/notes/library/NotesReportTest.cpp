/*
 * Lays out notes held in memory and looks at where the prepared lines stand and how they are
 * aligned, with no server or window involved. PrepareNotesReport turns a data set into pages of
 * items, and the checks read the rectangle, text and alignment of those items. Long subjects are
 * made by repeating a few words.
 */
#include "notes/library/NotesReport.h"

#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

/// The rectangle of the first line on the first page that holds the text.
QRectF LineWith(const PreparedReport &report, const QString &text)
{
    // Takes the first match in item order, so a text repeated over several lines gives the first
    // of them. A miss is recorded as a failure and yields an empty rectangle, and the test goes
    // on.
    for (const PreparedItem &item : report.pages.front().items)
        if (item.kind == PreparedItem::Kind::Text && item.text.contains(text))
            return item.rect;
    ADD_FAILURE() << "no line holds " << text.toStdString();
    return {};
}

TEST(NotesReport, AGrownSubjectMovesTheLabelAndTheFreeTextBelowIt)
{
    RowSet rows(
        {{.name = "TEM_NOTA", .type = FieldType::String, .size = 2000}, {.name = "LIT_NOTA", .type = FieldType::Memo}});
    // 60 pieces of 15 characters and the marker of 6 make 906, within the field's 2000, so the
    // subject wraps without being cut.
    const QString subject = QString(QStringLiteral("asunto extenso ")).repeated(60) + QStringLiteral("ULTIMA");
    rows.AppendRow({subject, QStringLiteral("Primera linea del texto libre")});
    rows.AppendRow({QStringLiteral("Segundo asunto"), QStringLiteral("Segundo texto")});
    TClientDataSet notes;
    notes.OpenRows(std::move(rows));

    const PreparedReport report = PrepareNotesReport({&notes, QStringLiteral("ANALISTA"), {}});
    const QRectF lastSubjectLine = LineWith(report, QStringLiteral("ULTIMA"));
    const QRectF firstSubjectLine = LineWith(report, QStringLiteral("asunto extenso"));
    EXPECT_GT(lastSubjectLine.top(), firstSubjectLine.top() + 30) << "the subject wraps over several lines";
    const QRectF label = LineWith(report, QStringLiteral("Tema"));
    const QRectF freeText = LineWith(report, QStringLiteral("Primera linea"));
    EXPECT_GE(label.top(), lastSubjectLine.bottom() - 0.5) << "the label moves below the grown subject";
    EXPECT_GE(freeText.top(), label.top()) << "and the free text with it";
    EXPECT_GT(LineWith(report, QStringLiteral("Segundo asunto")).top(), freeText.bottom())
        << "the next note starts below the grown band";
    EXPECT_TRUE(report.PageText(0).join(u' ').contains(QStringLiteral("Usuario: ANALISTA")));
}

TEST(NotesReport, TheSubjectIsJustifiedButForItsLastLine)
{
    RowSet rows(
        {{.name = "TEM_NOTA", .type = FieldType::String, .size = 2000}, {.name = "LIT_NOTA", .type = FieldType::Memo}});
    rows.AppendRow({QString(QStringLiteral("palabra ")).repeated(80) + QStringLiteral("FINAL"), QStringLiteral("x")});
    TClientDataSet notes;
    notes.OpenRows(std::move(rows));
    const PreparedReport report = PrepareNotesReport({&notes, QStringLiteral("ANALISTA"), {}});
    std::vector<Qt::Alignment> subject;
    // Picks the subject's lines by their first word, in item order. This counts on each wrapped
    // line beginning with palabra.
    for (const PreparedItem &item : report.pages.front().items)
        if (item.kind == PreparedItem::Kind::Text && item.text.startsWith(QStringLiteral("palabra")))
            subject.push_back(item.alignment);
    // Three lines or more leave at least two to be compared as justified.
    ASSERT_GE(subject.size(), 3u);
    for (size_t line = 0; line + 1 < subject.size(); ++line)
        EXPECT_EQ(subject[line], Qt::AlignJustify) << "line " << line;
    EXPECT_EQ(subject.back(), Qt::AlignLeft) << "the paragraph's last line";
}

} // namespace
} // namespace tavrin
