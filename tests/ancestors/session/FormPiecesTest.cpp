/*
 * Checks which fields an export takes and what ends up on disk when the export breaks off halfway.
 * The first test fills a dataset, makes its scroll event throw at the last record, and then reads
 * the file back together with the dataset's position and control state. The second asks the field
 * filter directly, one row of flags at a time; the first passes that same filter to the export.
 */
#include "ancestors/session/FormPieces.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/support/core/Sandbox.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// A file that cannot be opened reads as "(none)", so a missing file is not mistaken for an empty
// one.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

/// Three employees; the walk fails on reaching the third.
void FillFailingOnTheThird(TClientDataSet &data)
{
    data.CreateDataSet({FieldDef{QStringLiteral("COD"), FieldType::Integer},
                        FieldDef{QStringLiteral("NOMBRE"), FieldType::String, 20},
                        FieldDef{QStringLiteral("act_usua"), FieldType::String, 8}});
    for (const auto &[code, name] : {std::pair{1, u"PEÑA"}, std::pair{2, u"RUIZ"}, std::pair{3, u"SOTO"}})
        data.AppendRecord({code, QString::fromUtf16(name), QStringLiteral("ANA")});
}

TEST(FormPieces, TheTextExportKeepsTheLinesBeforeAFailingRecordAndPutsEverythingBack)
{
    const struct {
        ExportBytes bytes;
        // The literals are split after the escape because the following A is itself a hex digit
        // and would be read as part of it. Ñ takes one byte in the code page and two in UTF-8.
        QByteArray written;
    } cases[] = {
        {ExportBytes::CodePage, QByteArray("1\tPE\xD1"
                                           "A\r\n2\tRUIZ\r\n")},
        {ExportBytes::Utf8, QByteArray("1\tPE\xC3\x91"
                                       "A\r\n2\tRUIZ\r\n")},
    };
    for (const auto &[bytes, written] : cases) {
        TClientDataSet data;
        FillFailingOnTheThird(data);
        // Starting on record 2 matters: a walk that stayed where it failed would leave 3, and one
        // that only rewound would leave 1.
        data.SetRecNo(2);
        const auto hook = data.AfterScroll.Hook([](TDataSet &row) {
            if (row.FieldByName(QStringLiteral("COD")).AsInteger() == 3)
                throw DatabaseError(QStringLiteral("Registro dañado"));
        });
        const QString path = ScratchPath(QStringLiteral("exportado.txt"));
        // With the auditor flag false the filter drops act_usua, so each expected line has just
        // two columns and one tab.
        const auto exported = [](const TField &field) { return ExportsField(field, false, false); };
        EXPECT_THROW(ExportText(data, path, exported, bytes), DatabaseError);
        EXPECT_EQ(Read(path), written);
        EXPECT_EQ(data.RecNo(), 2) << "the record comes back";
        EXPECT_FALSE(data.ControlsDisabled());
    }
}

TEST(FormPieces, TheExportLeavesOutComputedFieldsAndTheAuditColumnsForAllButTheAuditor)
{
    TClientDataSet data;
    data.AddCalculatedField(QStringLiteral("DOBLE"), FieldType::Integer);
    data.CreateDataSet({FieldDef{QStringLiteral("COD"), FieldType::Integer},
                        FieldDef{QStringLiteral("act_usua"), FieldType::String, 8},
                        FieldDef{QStringLiteral("ACT_HORA"), FieldType::String, 20}});
    const struct {
        const char *field;
        bool auditor, upper;
        // Take act_usua with upper set: the audit name is then in upper case, so a case-sensitive
        // comparison misses the field and it is exported, while a case-insensitive one matches and
        // leaves it out.
        Qt::CaseSensitivity comparison;
        bool exported;
    } cases[] = {
        {"COD", false, false, Qt::CaseSensitive, true},
        {"DOBLE", true, false, Qt::CaseSensitive, false},
        {"act_usua", true, false, Qt::CaseSensitive, true},
        {"act_usua", false, false, Qt::CaseSensitive, false},
        // Compared as written: the names in upper case only when the search speaks upper case.
        {"ACT_HORA", false, false, Qt::CaseSensitive, true},
        {"ACT_HORA", false, true, Qt::CaseSensitive, false},
        {"act_usua", false, true, Qt::CaseSensitive, true},
        {"act_usua", false, true, Qt::CaseInsensitive, false},
    };
    for (const auto &[field, auditor, upper, comparison, exported] : cases)
        EXPECT_EQ(ExportsField(data.FieldByName(QString::fromLatin1(field)), auditor, upper, comparison), exported)
            << field << ' ' << auditor << upper << comparison;
}

} // namespace
} // namespace tavrin
