/*
 * Checks how the compact permission text becomes rights and screen access, and how the sign-on
 * reply is read. Parse finds the type letter and its position, Decode reads the nine letters after
 * that position, Effective applies the rules between permissions, and ScreenAccess::Of turns the
 * result into what a screen may offer. The position counts from one and is handed from one step to
 * the next, so the tests also cover a position that does not fit the text.
 */
#include "ancestors/session/Permissions.h"
#include "ancestors/session/PermissionText.h"
#include "ancestors/session/SignOnInfo.h"
#include "platform/core/Errors.h"

#include "tests/support/core/Printers.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

/// The nine permissions and the auditor flag as the letters the session keeps, in order, then "A" for an auditor.
std::string Letters(const Permissions &p)
{
    std::string text;
    // The order here must match the order of the letters in the text, or the expected strings
    // below would compare the wrong permissions.
    for (bool allowed : {p.modify, p.insert, p.remove, p.query, p.report, p.groupUpdateByRecord, p.groupUpdateGeneral,
                         p.groupDeleteByRecord, p.groupDeleteGeneral})
        text += allowed ? 'S' : 'N';
    return p.auditor ? text + 'A' : text;
}

TEST(Permissions, DecodeTheLettersAfterTheTypeAndRefuseMissingOnes)
{
    const struct {
        const char16_t *text;
        const char *letters;
    } cases[] = {
        {u"1CSNSSNNNSN0", "SNSSNNNSN"},
        {u"12CSSSSSSSSS77", "SSSSSSSSS"},
        // A text cut short never grants more than the whole one.
        {u"1CSSSSSSSS", "SSSSSSSSN"},
        {u"1CSS", "SSNNNNNNN"},
        {u"1C", "NNNNNNNNN"},
        // A director may do the first five whatever they say; the group letters stand as written.
        {u"1DNNNNNSNSN0", "SSSSSSNSN"},
        {u"1DNN", "SSSSSNNNN"},
        // An auditor only looks and reports, and sees the audit columns.
        {u"1ASSSSSSSSS0", "NNNSSNNNNA"},
        // A letter other than "S" refuses.
        {u"1Cssxx SSSS0", "NNNNNSSSS"},
    };
    // In "12CSSSSSSSSS77" the type stands at position 3, the nine letters follow, and the digits
    // 77 after them have no effect on the result.
    for (const auto &[text, letters] : cases) {
        const QString permissionText = QString::fromUtf16(text);
        const PermissionText parsed = PermissionText::Parse(permissionText);
        EXPECT_EQ(Letters(Permissions::Decode(permissionText, parsed.typePosition)), letters)
            << permissionText.toStdString();
    }
}

TEST(Permissions, TakeTheTypeAtThePositionFoundInTheHandedOverText)
{
    // The reply's text may put another letter where the handed-over one had the type: it refuses all.
    EXPECT_EQ(Letters(Permissions::Decode(u"12SSSSSSSSSS0", 3)), "NNNNNNNNN");
    // Position 3 lies past the end of this text, which refuses everything instead of failing.
    EXPECT_EQ(Letters(Permissions::Decode(u"1", 3)), "NNNNNNNNN");
    EXPECT_EQ(Letters(Permissions::Decode(u"12CSSSSSSSSS", 3)), "SSSSSSSSS");
}

TEST(Permissions, WithoutQueryNothingIsModifiedOrReported)
{
    // The letters decode to SSSNSSSSS. Because query is N, Effective also turns modify and report
    // to N, while insert, delete and the group letters stay as they were.
    const Permissions effective = Permissions::Decode(u"1CSSSNSSSSS0", 2).Effective();
    EXPECT_EQ(Letters(effective), "NSSNNSSSS");
    const ScreenAccess access = ScreenAccess::Of(effective);
    EXPECT_FALSE(access.browse);
    EXPECT_FALSE(access.edit);
    EXPECT_TRUE(access.insert);
    EXPECT_FALSE(access.reports);
    EXPECT_TRUE(access.postAndCancel) << "insert and delete still post";
    EXPECT_TRUE(access.groupDeleteMenu);

    // No letters follow the type here, so browsing and reports come from the auditor type alone.
    const ScreenAccess auditor = ScreenAccess::Of(Permissions::Decode(u"1A", 2).Effective());
    EXPECT_TRUE(auditor.browse);
    EXPECT_TRUE(auditor.reports);
    EXPECT_FALSE(auditor.postAndCancel) << "nothing to post: the dataset is read-only";
    EXPECT_FALSE(auditor.groupDeleteMenu);
    EXPECT_FALSE(auditor.groupUpdateMenu);
}

TEST(PermissionText, FindsTheTypeCompanyAndTaskNumber)
{
    const struct {
        const char16_t *text;
        const char16_t *company;
        char16_t type;
        // Counted from one: in "7ASSSSSSSSS" the company is the single character before position
        // 2. The task number is what follows the nine letters, "0" when nothing is left, and cut
        // to 20 characters: the last row has 24 digits and keeps the first 20.
        qsizetype position;
        const char16_t *task;
    } cases[] = {
        {u"1CSNSSNNNNN48213", u"1", u'C', 2, u"48213"},
        // "C" is looked for first, wherever a "D" stands.
        {u"12DSSSSSSSSSC", u"12DSSSSSSSSS", u'C', 13, u"0"},
        {u"7ASSSSSSSSS", u"7", u'A', 2, u"0"},
        {u"DSSSSSSSSS123456789012345678901234", u"", u'D', 1, u"12345678901234567890"},
    };
    for (const auto &[text, company, type, position, task] : cases) {
        const PermissionText parsed = PermissionText::Parse(QString::fromUtf16(text));
        EXPECT_EQ(parsed.companyCode, QString::fromUtf16(company)) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(parsed.type, QChar(type)) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(parsed.typePosition, position) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(PermissionText::TaskNumber(QString::fromUtf16(text), position), QString::fromUtf16(task))
            << QString::fromUtf16(text).toStdString();
    }
    // Caught by hand because the message is checked as well as the type of the error.
    try {
        (void)PermissionText::Parse(u"12XSSSS");
        FAIL() << "a text without a type letter was taken";
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Tipo de Usuario Invalido"));
    }
    EXPECT_EQ(PermissionText::WithTaskNumber(u"1CSNSSNNNNN0", 2, QStringLiteral("99")), "1CSNSSNNNNN99");
    // A short text is filled up with N to nine letters before the number is added; otherwise 99
    // would land where permission letters are read.
    EXPECT_EQ(PermissionText::WithTaskNumber(u"1CSN", 2, QStringLiteral("99")), "1CSNNNNNNNN99");
}

TEST(SignOnInfo, ReadsTheReplyAndRefusesAShortOne)
{
    // Thirteen values, the last being the session number. The company codes and names are
    // comma-separated lists, and the quotes keep "Empresa Dos" together as one name.
    const QVariantList reply{"PG",  "tavrin",     "servidor",     "", false, false, true, "1,2", "Uno,\"Empresa Dos\"",
                             "1.0", "2024-03-15", "1CSNSSNNNNN0", 17};
    const SignOnInfo info = SignOnInfo::Read(reply);
    EXPECT_EQ(info.companyCodes, (QStringList{"1", "2"}));
    EXPECT_EQ(info.companyNames, (QStringList{"Uno", "Empresa Dos"}));
    EXPECT_EQ(info.session, 17);
    EXPECT_FALSE(info.workers.has_value());
    // The number of workers is optional: it is the second of two values that may follow the
    // session number.
    EXPECT_EQ(SignOnInfo::Read(reply + QVariantList{"dd/mm/yyyy", 4}).workers, 4);
    // Twelve values lack the session number, and a null variant holds no list at all; both are
    // conversion errors, not half-filled results.
    EXPECT_THROW((void)SignOnInfo::Read(reply.mid(0, 12)), ConversionError);
    EXPECT_THROW((void)SignOnInfo::Read(QVariant()), ConversionError);
}

} // namespace
} // namespace tavrin
