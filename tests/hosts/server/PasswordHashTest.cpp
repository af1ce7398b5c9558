/*
 * Checks that a stored password text is accepted for its own password alone, differs at each
 * making, and is refused without an error once damaged. The text has four parts split by "$":
 * method, round count, salt and hash.
 */
#include "hosts/server/module/PasswordHash.h"

#include "tests/support/core/Printers.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(PasswordHash, MatchesOnlyThePasswordItWasMadeFrom)
{
    const QString stored = PasswordHash::Make(QStringLiteral("Señal-2024"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << stored;
    EXPECT_FALSE(stored.contains(QStringLiteral("Señal")));
    EXPECT_TRUE(PasswordHash::Matches(QStringLiteral("Señal-2024"), stored));
    // Near misses: another case, a trailing space, n for ñ, and nothing at all.
    for (const char *other : {"señal-2024", "Señal-2024 ", "Senal-2024", ""})
        EXPECT_FALSE(PasswordHash::Matches(QString::fromUtf8(other), stored)) << other;
}

TEST(PasswordHash, SaltsEveryHashAfresh)
{
    EXPECT_NE(PasswordHash::Make(QStringLiteral("igual")), PasswordHash::Make(QStringLiteral("igual")));
}

TEST(PasswordHash, DamagedStoredTextsMatchNothing)
{
    const QString good = PasswordHash::Make(QStringLiteral("clave"));
    const QStringList parts = good.split(u'$');
    // Each text spoils one thing in a good one, such as the method, the round count or the number
    // of parts. The hash cut to 8 characters guards against accepting a mere prefix.
    const QString damaged[] = {
        QString(),
        QStringLiteral("clave"),
        QStringLiteral("md5$1$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$600000$%1$").arg(parts[2]),
        QStringLiteral("pbkdf2-sha256$600000$%1$%2").arg(parts[2], parts[3].left(8)),
        QStringLiteral("pbkdf2-sha256$600000$!!$%1").arg(parts[3]),
        good + QStringLiteral("$extra"),
    };
    for (const QString &stored : damaged)
        EXPECT_FALSE(PasswordHash::Matches(QStringLiteral("clave"), stored)) << stored;
}

} // namespace
} // namespace tavrin
