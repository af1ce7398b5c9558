/*
 * Supplies the server's TLS certificate and private key from two PEM files, making both on first
 * use. LoadOrMakeIdentity accepts both files or neither: with neither, MakeSelfSigned builds the
 * pair in memory and WriteNewFile stores the key and then the certificate. The identity is read
 * back from disk in either case, so a new pair passes through the same parsing as an old one. Fail
 * raises ResourceError while the key, certificate and BIO objects sit in smart pointers, so an
 * early exit releases them.
 */
#include "platform/remoting/Certificates.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace tavrin {
namespace {

// The free function is part of the type, so the pointers store no deleter. It must return void,
// which is why BIO_free_all fits here and BIO_free, which returns int, would not.
template <typename Type, void (*Free)(Type *)>
struct Freer {
    void operator()(Type *pointer) const { Free(pointer); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePointer = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPointer = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

[[noreturn]] void Fail(const QString &what)
{
    throw ResourceError(QStringLiteral("No se pudo crear el certificado del servidor: %1").arg(what));
}

QByteArray Drain(BIO *bio)
{
    char *data = nullptr;
    // This only lends a pointer into the BIO's own buffer; QByteArray copies the bytes, so the
    // result outlives the BIO.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

void AddExtension(X509 *certificate, int nid, const QByteArray &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate stands as both issuer and subject. The "hash" value of the key identifier is
    // computed from the subject's public key, so X509_set_pubkey must have run before.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    if (!extension)
        Fail(QStringLiteral("extensión %1").arg(nid));
    // The certificate takes a copy, so the extension made here still has to be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

struct PemPair {
    QByteArray certificate;
    QByteArray key;
};

PemPair MakeSelfSigned()
{
    KeyPointer key(EVP_EC_gen("P-256"));
    if (!key)
        Fail(QStringLiteral("clave"));
    CertificatePointer certificate(X509_new());
    // Versions count from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    QFile random(QStringLiteral("/dev/urandom"));
    if (!random.open(QIODevice::ReadOnly) || random.read(reinterpret_cast<char *>(serial), sizeof serial) != 16)
        Fail(QStringLiteral("número de serie"));
    // DER integers are signed, so the top bit is cleared: a first byte of 0xff becomes 0x7f, and
    // the number stays positive within 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Validity starts an hour back, so that a client whose clock runs slightly behind still
    // accepts it, and ends 3650 * 86400 = 315360000 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), long(3650) * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());

    const QByteArray host = QHostInfo::localHostName().toUtf8();
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(host.isEmpty() ? "localhost" : host.constData()),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Tavrin"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);

    // For a host called "pc1" the list ends in ",DNS:pc1"; an empty host name or "localhost" adds
    // nothing.
    QByteArray names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    if (!host.isEmpty() && host != "localhost")
        names += ",DNS:" + host;
    AddExtension(certificate.get(), NID_subject_alt_name, names);
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), NID_subject_key_identifier, "hash");
    // The signature covers the names, dates and extensions, so nothing may be changed after it.
    // The call returns the signature's size, 0 on failure.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        Fail(QStringLiteral("firma"));

    PemPair pair;
    BioPointer certificateBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certificateBio.get(), certificate.get());
    pair.certificate = Drain(certificateBio.get());
    BioPointer keyBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    pair.key = Drain(keyBio.get());
    if (pair.certificate.isEmpty() || pair.key.isEmpty())
        Fail(QStringLiteral("formato PEM"));
    return pair;
}

// The file is created with its final permissions, so that the key is never readable by others, not even for a moment;
// it is written beside and renamed, so that a failure leaves nothing half written.
void WriteNewFile(const QString &path, const QByteArray &content, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray target = QFile::encodeName(path);
    const QByteArray beside = target + ".new";
    ::unlink(beside.constData());
    // O_EXCL refuses a file that already exists, hence the removal of any leftover first; reusing
    // one would keep its old permissions.
    const int descriptor = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0)
        Fail(path);
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t step = ::write(descriptor, content.constData() + written, size_t(content.size() - written));
        if (step <= 0)
            break;
        written += step;
    }
    // The data reaches the disk before the rename gives it its final name; a short write skips the
    // sync and counts as failure.
    const bool complete = written == content.size() && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!complete || ::rename(beside.constData(), target.constData()) != 0) {
        ::unlink(beside.constData());
        Fail(path);
    }
}

QByteArray ReadSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        throw ResourceError(QStringLiteral("No se pudo leer el archivo %1").arg(path));
    return file.readAll();
}

} // namespace

QSslCertificate ReadCertificate(const QString &path)
{
    // A file may hold several certificates; the first one is the answer and the rest are ignored.
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(ReadSmallFile(path), QSsl::Pem);
    if (certificates.isEmpty() || certificates.first().isNull())
        throw ResourceError(QStringLiteral("El archivo %1 no contiene un certificado").arg(path));
    return certificates.first();
}

ServerIdentity LoadOrMakeIdentity(const QString &certificatePath, const QString &keyPath)
{
    const bool haveCertificate = QFileInfo::exists(certificatePath);
    const bool haveKey = QFileInfo::exists(keyPath);
    if (haveCertificate != haveKey) {
        throw ResourceError(QStringLiteral("Falta %1: el certificado y la clave del servidor van juntos")
                                .arg(haveCertificate ? keyPath : certificatePath));
    }
    // Past the check above, a missing certificate means that the key is missing too, so no
    // existing file is replaced.
    if (!haveCertificate) {
        const PemPair pair = MakeSelfSigned();
        WriteNewFile(keyPath, pair.key, 0600);
        WriteNewFile(certificatePath, pair.certificate, 0644);
    }
    ServerIdentity identity;
    identity.certificate = ReadCertificate(certificatePath);
    // The key's algorithm must be named to parse it: elliptic curve first, as MakeSelfSigned
    // produces, then RSA for a pair supplied from elsewhere.
    identity.key = QSslKey(ReadSmallFile(keyPath), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (identity.key.isNull())
        identity.key = QSslKey(ReadSmallFile(keyPath), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (identity.key.isNull())
        throw ResourceError(QStringLiteral("El archivo %1 no contiene una clave privada").arg(keyPath));
    return identity;
}

} // namespace tavrin
