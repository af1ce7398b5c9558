/*
 * Appends a signature block to content and checks such blocks in files, using OpenSSL. Signing
 * writes the block front to back, while verifying finds it from the end of the file: mark, then
 * length, then signature, and only then the signed bytes. A valid signature proves only that the
 * key of the given certificate made it, so a caller who also needs to know whether that
 * certificate is accepted must pass it to CertificateTrusted as well. Signing reports failure by
 * throwing, the two checks by returning false.
 */
#include "platform/desktop/CodeSignature.h"

#include "platform/core/Errors.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tavrin {
namespace {

// One less than the size of the SignatureMark array, whose closing zero is not written to the
// file.
constexpr qsizetype MarkSize = 8;
constexpr qsizetype LengthSize = 4;
// Bounds the length field before that many bytes are read, so a damaged field cannot cause a huge
// allocation.
constexpr quint32 LongestSignature = 16 * 1024;

// The pointer type picks the overload, so using Owned with another OpenSSL type needs its release
// function added here.
struct Free {
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
    void operator()(X509_STORE *store) const { X509_STORE_free(store); }
    void operator()(X509_STORE_CTX *context) const { X509_STORE_CTX_free(context); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

// The BIO reads straight from the array without copying, so `bytes` must outlive it.
Owned<BIO> MemoryOf(const QByteArray &bytes)
{
    return Owned<BIO>(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

Owned<X509> ReadCertificate(const QByteArray &bytes)
{
    if (auto bio = MemoryOf(bytes)) {
        if (X509 *pem = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            return Owned<X509>(pem);
    }
    // DER is tried on the same bytes once PEM fails. d2i_X509 advances the pointer it is given,
    // hence the separate variable.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    return Owned<X509>(d2i_X509(nullptr, &data, long(bytes.size())));
}

} // namespace

QByteArray SignContent(const QByteArray &content, const QByteArray &privateKeyPem)
{
    auto bio = MemoryOf(privateKeyPem);
    Owned<EVP_PKEY> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    Owned<EVP_MD_CTX> context(EVP_MD_CTX_new());
    size_t length = 0;
    // The final call with a null buffer only asks how much room the signature may need.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSignUpdate(context.get(), content.constData(), size_t(content.size())) != 1
        || EVP_DigestSignFinal(context.get(), nullptr, &length) != 1)
        throw FileError(QStringLiteral("No se pudo firmar con la clave dada"));
    std::vector<unsigned char> signature(length);
    // This call stores the real length, which for some key types is below the first answer. The
    // append therefore uses `length`, not the buffer's size.
    if (EVP_DigestSignFinal(context.get(), signature.data(), &length) != 1)
        throw FileError(QStringLiteral("No se pudo firmar con la clave dada"));
    QByteArray signedContent = content;
    signedContent.append(reinterpret_cast<const char *>(signature.data()), qsizetype(length));
    // Lowest byte first: a length of 256 is written as 00 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        signedContent.append(char((length >> shift) & 0xFF));
    signedContent.append(SignatureMark, MarkSize);
    return signedContent;
}

bool VerifySignedFile(const QString &path, const QByteArray &certificate)
{
    const auto parsed = ReadCertificate(certificate);
    if (!parsed)
        return false;
    Owned<EVP_PKEY> key(X509_get_pubkey(parsed.get()));
    QFile file(path);
    if (!key || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < MarkSize + LengthSize || !file.seek(size - MarkSize - LengthSize))
        return false;
    const QByteArray tail = file.read(MarkSize + LengthSize);
    if (tail.size() != MarkSize + LengthSize
        || std::memcmp(tail.constData() + LengthSize, SignatureMark, MarkSize) != 0)
        return false;
    quint32 length = 0;
    // The cast to quint8 keeps a byte such as 0x80 from being sign-extended over the higher bits.
    for (int i = 0; i < LengthSize; ++i)
        length |= quint32(quint8(tail[i])) << (8 * i);
    // In a file of 1268 bytes with a 256-byte signature, 1268 - 8 - 4 - 256 leaves 1000 signed
    // bytes. Signed arithmetic makes an oversized length come out negative instead of wrapping.
    const qint64 signedSize = size - MarkSize - LengthSize - qint64(length);
    if (length == 0 || length > LongestSignature || signedSize < 0 || !file.seek(signedSize))
        return false;
    const QByteArray signature = file.read(length);
    if (signature.size() != qsizetype(length) || !file.seek(0))
        return false;

    Owned<EVP_MD_CTX> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    std::vector<char> block(64 * 1024);
    // Stops at signedSize so the block itself is not hashed. A file that ends early gives no bytes
    // and fails instead of looping forever.
    for (qint64 left = signedSize; left > 0;) {
        const qint64 got = file.read(block.data(), std::min<qint64>(left, qint64(block.size())));
        if (got <= 0 || EVP_DigestVerifyUpdate(context.get(), block.data(), size_t(got)) != 1)
            return false;
        left -= got;
    }
    // OpenSSL returns 0 for a mismatch and may return negative values for errors, so only 1
    // counts.
    return EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                 size_t(signature.size()))
           == 1;
}

bool CertificateTrusted(const QByteArray &certificate, const QByteArray &trusted)
{
    const auto parsed = ReadCertificate(certificate);
    Owned<X509_STORE> store(X509_STORE_new());
    auto bio = MemoryOf(trusted);
    if (!parsed || !store || !bio)
        return false;
    int anchors = 0;
    while (X509 *anchor = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store.get(), anchor);
        // The store holds its own reference, so this one has to be released.
        X509_free(anchor);
        ++anchors;
    }
    if (anchors == 0)
        return false;
    // A trusted certificate that is no authority of its own still vouches for itself.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    Owned<X509_STORE_CTX> context(X509_STORE_CTX_new());
    // No extra certificates are supplied for building the chain, so an intermediate issuer must
    // itself be in `trusted`.
    if (!context || X509_STORE_CTX_init(context.get(), store.get(), parsed.get(), nullptr) != 1)
        return false;
    return X509_verify_cert(context.get()) == 1;
}

} // namespace tavrin
