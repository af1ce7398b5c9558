#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

namespace tavrin {

/// An SMTP server on loopback, run by Python's aiosmtpd, that keeps every mail it receives as the standard email
/// package parses it.
class SmtpRecorder {
public:
    enum class Mode { Plain, Login, Tls, StartTls };

    /// With `trusted` false the server shows a certificate that no trusted root signed.
    explicit SmtpRecorder(Mode mode, bool trusted = true);
    ~SmtpRecorder();
    SmtpRecorder(const SmtpRecorder &) = delete;
    SmtpRecorder &operator=(const SmtpRecorder &) = delete;

    [[nodiscard]] int Port() const { return port_; }
    /// The mails received so far, waiting up to `milliseconds` for at least `count` of them.
    [[nodiscard]] QList<QJsonObject> Mails(qsizetype count = 0, int milliseconds = 5000) const;

    static inline const QString User = QStringLiteral("remite@tavrin.test");
    static inline const QString Password = QStringLiteral("Clave-Buzón 7 ñ");

    /// Makes the certificate that `SSL_CERT_FILE` trusts for "localhost", and one that nothing trusts.
    static void MakeCertificates();

private:
    QProcess server_;
    QString folder_;
    int port_ = 0;
};

} // namespace tavrin
