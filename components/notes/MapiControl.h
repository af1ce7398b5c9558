#pragma once

#include "platform/core/Event.h"

#include <QObject>
#include <QStringList>

namespace tavrin {

/// Hands one message to the user's mail program, which shows it for the user to send. Nothing is sent unless both
/// `Profile` and `Password` are set; neither is handed to the mail program.
class TAVRIN_API TMapiControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Profile MEMBER profile)
    Q_PROPERTY(bool ResolveName MEMBER resolveName)
    Q_PROPERTY(QString Subject MEMBER subject)
    Q_PROPERTY(QString Body MEMBER body)
    Q_PROPERTY(QString FromName MEMBER fromName)
    Q_PROPERTY(QString FromAdress MEMBER fromAdress)
    Q_PROPERTY(QStringList Recipients MEMBER recipients)
    Q_PROPERTY(QStringList CopyTo MEMBER copyTo)
    Q_PROPERTY(QStringList BlindCopyTo MEMBER blindCopyTo)
    Q_PROPERTY(QStringList AttachedFiles MEMBER attachedFiles)
    Q_PROPERTY(bool ShowDialog MEMBER showDialog)
    Q_PROPERTY(bool UseAppHandle MEMBER useAppHandle)

public:
    explicit TMapiControl(QObject *parent = nullptr);

    QString profile;
    /// Kept for the gate only, never handed on.
    QString password;
    bool resolveName = false;
    QString subject;
    QString body;
    QString fromName;
    QString fromAdress;
    QStringList recipients;
    QStringList copyTo;
    QStringList blindCopyTo;
    QStringList attachedFiles;
    bool showDialog = false;
    bool useAppHandle = false;

    /// The file names of the attached files, without their folders; filled by `Sendmail`.
    [[nodiscard]] const QStringList &DisplayFileName() const { return displayFileName_; }

    /// Empties the message; the profile, the password, the switches and the events stay.
    void Reset();
    /// Opens the message in the mail program and reports the outcome: 0 shown, 2 refused, 3 no mail program.
    void Sendmail();

    Event<TMapiControl &> OnSuccess;
    Event<TMapiControl &> OnUserAbort;
    Event<TMapiControl &, int> OnMapiError;

private:
    QStringList displayFileName_;
};

} // namespace tavrin
