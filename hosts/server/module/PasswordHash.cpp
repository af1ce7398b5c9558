/*
 * Turns a password into a text that carries all that is needed to check it later, and checks
 * passwords against such texts. Making, checking and wasting time share one derivation. A check
 * takes its count, salt and hash length from the stored text, so a changed constant leaves old
 * texts readable.
 */
#include "hosts/server/module/PasswordHash.h"

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tavrin::PasswordHash {

namespace {

constexpr auto Scheme = "pbkdf2-sha256";
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// Above this a stored text is taken as damaged, so that a hostile row cannot tie up a server thread for hours.
constexpr int MostIterations = 10'000'000;

// The caller picks the length, because a check must derive as many bytes as the stored hash holds.
QByteArray Derive(const QString &password, const QByteArray &salt, int iterations, int length)
{
    const QByteArray secret = password.toUtf8();
    QByteArray hash(length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char *>(hash.data()))
        != 1)
        throw ResourceError(QStringLiteral("No se pudo calcular la clave del usuario."));
    return hash;
}

} // namespace

QString Make(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        throw ResourceError(QStringLiteral("El sistema no entregó datos aleatorios para la clave."));
    const QByteArray hash = Derive(password, salt, Iterations, HashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(Scheme))
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool Matches(const QString &password, const QString &stored)
{
    // Base64 has no '$', so a well-formed text splits into exactly four parts; an empty one gives
    // a single part and is refused.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String(Scheme))
        return false;
    bool isNumber = false;
    const int iterations = parts[1].toInt(&isNumber);
    if (!isNumber || iterations < 1 || iterations > MostIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expected = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The format is checked before the slow derivation, so a damaged text costs next to nothing.
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() < 16 || expected.decoded.size() > 64)
        return false;
    const QByteArray actual = Derive(password, salt.decoded, iterations, int(expected.decoded.size()));
    // The comparison takes the same time wherever the first difference lies. Both sides have the
    // same size, since the hash was derived to the stored length.
    return CRYPTO_memcmp(actual.constData(), expected.decoded.constData(), size_t(actual.size())) == 0;
}

void Waste(const QString &password)
{
    // The derived bytes are dropped; what counts is that the iterations and sizes are those of
    // Make.
    static const QByteArray salt(SaltBytes, '\0');
    (void)Derive(password, salt, Iterations, HashBytes);
}

} // namespace tavrin::PasswordHash
