/*
 * Keeps a class identifier and a program name in step, each setter looking up the other value, and
 * rewords connection failures to name the computer and the server.
 */
#include "framework/dataaccess/SDCOMConnection.h"

#include "platform/core/Component.h"
#include "platform/core/Text.h"
#include "platform/remoting/InProcess.h"

namespace tavrin {

QString SDCOMConnection::ServerGUIDNet() const
{
    if (serverGuidNet_.data1 == 0 && serverGuidNet_.data2 == 0 && serverGuidNet_.data3 == 0)
        return {};
    return ClassIdText(serverGuidNet_);
}

void SDCOMConnection::SetServerGUIDNet(const QString &guid)
{
    // Disconnecting comes before the text is read, so it has already happened when an invalid text
    // raises the error.
    if (!FormLoading::Active())
        SetConnected(false);
    if (guid.isEmpty()) {
        serverGuidNet_ = QUuid();
        return;
    }
    const std::optional<QUuid> read = ReadClassId(guid);
    if (!read)
        throw ConversionError(QStringLiteral("«%1» no es un identificador de clase válido").arg(guid));
    serverGuidNet_ = *read;
    // An identifier without a registered program keeps the previous name.
    if (const QString programId = ProgramIdOf(serverGuidNet_); !programId.isEmpty())
        serverNameNet_ = programId;
}

void SDCOMConnection::SetServerNameNet(const QString &name)
{
    if (name == serverNameNet_)
        return;
    // During loading only the name is stored, so a lookup on this machine cannot replace an
    // identifier that the form has set.
    if (!FormLoading::Active()) {
        SetConnected(false);
        serverGuidNet_ = ClassIdOf(name);
    }
    serverNameNet_ = name;
}

void SDCOMConnection::SetConnected(bool connected)
{
    try {
        TServerConnection::SetConnected(connected);
    } catch (const Abort &) {
        // Passes on unchanged, without the message built below.
        throw;
    } catch (const Error &error) {
        const QChar cr(13);
        QString message =
            QStringLiteral("SDCOM ") + objectName() + QStringLiteral(". Non successful connection Server!") + cr + cr;
        message += IsBlank(ComputerName()) ? QStringLiteral("ComputerName: LocalMachine")
                                           : QStringLiteral("ComputerName: ") + ComputerName();
        message += cr + QStringLiteral("Server Name: ") + ServerName() + cr + cr;
        message += QStringLiteral("Error message:") + cr + error.Message();
        // Whatever kind of Error arrived, callers get a ConnectionError with the original message
        // at its end.
        throw ConnectionError(message);
    }
}

} // namespace tavrin
