/*
 * Reads a client's sign-on array, settles whether the user may enter, and builds the reply with a
 * new session number. SignOn goes from credentials to account state, companies and program
 * permissions; a refused sign-on leaves through Refused before any session row is written. What
 * the user is comes from the tables, while the request supplies the program, company and client
 * address. NextNumber works inside a transaction that its caller holds open, which SignOn opens
 * just around drawing the number and inserting the GN_SESIO row.
 */
#include "hosts/server/module/SignOn.h"

#include "hosts/server/module/PasswordHash.h"
#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

#include <QFileInfo>
#include <QHostInfo>

#include <limits>

namespace tavrin {

namespace {

// The fixed letters in EffectivePermissions are written out to this length, nine for "A" and the
// first five for "D", so a change here has to be made there too.
constexpr int PermissionLetters = 9;

QString Refusal()
{
    return QStringLiteral("Usuario o clave no válidos.");
}

// Leaves the code at its default of 1 and the user unset, so either field tells a caller that
// nobody signed on.
SignOnResult Refused(QString message)
{
    SignOnResult result;
    result.message = std::move(message);
    return result;
}

// A missing element reads as empty text, which lets Read accept six elements although it also asks
// for those at 6 and 7.
QString TextAt(const QVariantList &values, int index)
{
    return index < values.size() ? Trim(ToText(values[index])) : QString();
}

} // namespace

SignOnRequest SignOnRequest::Read(const QVariant &params)
{
    const QVariantList values = params.toList();
    if (values.size() < 6)
        throw DatabaseError(QStringLiteral("Los parámetros de inicio de sesión están incompletos."));
    SignOnRequest request;
    request.alias = TextAt(values, 0);
    request.user = TextAt(values, 1);
    // A password is taken as it was typed: blanks may belong to it.
    request.password = ToText(values[2]);
    request.userType = TextAt(values, 3);
    // A company that does not convert is raised again as the error type used for a short array, so
    // callers handle both alike.
    try {
        request.company = ToInteger(values[4]);
    } catch (const ConversionError &) {
        throw DatabaseError(QStringLiteral("El código de la empresa no es un número."));
    }
    request.program = TextAt(values, 5);
    request.clientAddress = TextAt(values, 6);
    request.protocol = TextAt(values, 7);
    return request;
}

// Position is the contract: sixteen elements, with the session at index 12. An element put
// anywhere but at the end moves those that clients already read. Each company list travels as one
// text, and both keep the same order.
QVariantList SignOnReply::ToVariant() const
{
    return {driver,
            database,
            server,
            refusal,
            refused,
            changePassword,
            companiesFound,
            JoinCommaText(companyCodes),
            JoinCommaText(companyNames),
            version,
            date,
            permissionText,
            session,
            dateFormat,
            workers,
            trace};
}

// The stored letters are first brought to nine, then the type overrides them. For "C", a stored
// "SNs" gives "SNSNNNNNN". For "D" the first five are granted whatever is stored, so no stored
// letters give "SSSSSNNNN". "A" ignores the stored letters, and an unknown type gets nine
// refusals.
QString EffectivePermissions(QChar type, const std::optional<QString> &stored)
{
    QString letters;
    for (int index = 0; index < PermissionLetters; ++index) {
        const bool granted = stored && index < stored->size() && stored->at(index).toUpper() == u'S';
        letters += granted ? u'S' : u'N';
    }
    if (type == u'D')
        letters.replace(0, 5, QStringLiteral("SSSSS"));
    else if (type == u'A')
        letters = QStringLiteral("NNNSSNNNN");
    else if (type != u'C')
        letters.fill(u'N');
    return letters;
}

// Raises the counter by one, then compares it with the highest number in use. A counter at 7
// becomes 8; if `highest` answers 12, the result is 13 and the counter is set to 13 as well. With
// the counter at 20 it would be 21.
int NextNumber(ServerDatabase &database, const QString &name, const QString &highest, const TParams &params)
{
    // Writing first takes the write lock at once, which SQLite needs to keep two writers from deadlocking.
    database.Execute(
        QStringLiteral("INSERT INTO GN_SECUE (NOM_SECU, VAL_SECU) VALUES (:NOMBRE, 0) ON CONFLICT (NOM_SECU) "
                       "DO NOTHING"),
        {{QStringLiteral("NOMBRE"), name}});
    database.Execute(QStringLiteral("UPDATE GN_SECUE SET VAL_SECU = VAL_SECU + 1 WHERE NOM_SECU = :NOMBRE"),
                     {{QStringLiteral("NOMBRE"), name}});
    // front() relies on the INSERT above, which has made sure that the counter has a row.
    qint64 number = ToLargeInteger(database
                                       .Select(QStringLiteral("SELECT VAL_SECU FROM GN_SECUE WHERE NOM_SECU = :NOMBRE"),
                                               {{QStringLiteral("NOMBRE"), name}})
                                       .front()
                                       .at(0));
    // MAX over an empty table still answers one row, holding null, so both that and no row at all
    // count as 0.
    const auto rows = database.Select(highest, params);
    const qint64 above = rows.empty() || !HasValue(rows.front().at(0)) ? 0 : ToLargeInteger(rows.front().at(0));
    if (number <= above) {
        number = above + 1;
        database.Execute(QStringLiteral("UPDATE GN_SECUE SET VAL_SECU = :VALOR WHERE NOM_SECU = :NOMBRE"),
                         {{QStringLiteral("VALOR"), number}, {QStringLiteral("NOMBRE"), name}});
    }
    // Counted in 64 bits up to here, so the limit is tested before the number is narrowed to int.
    if (number > std::numeric_limits<int>::max())
        throw DatabaseError(QStringLiteral("El contador %1 se agotó.").arg(name));
    return int(number);
}

QString ServerVersion()
{
    return QStringLiteral(TAVRIN_SERVER_VERSION);
}

QString ServerDate()
{
    return QStringLiteral(TAVRIN_SERVER_DATE);
}

// The password is checked before the account's state and type, so the messages that tell about the
// account are given just to someone who knows the password.
SignOnResult SignOn(ServerDatabase &database, const SignOnRequest &request)
{
    const auto users = database.Select(
        QStringLiteral("SELECT COD_USUA, TIP_USUA, EST_USUA, CLA_USUA FROM GN_USUAR WHERE COD_USUA = :USUARIO"),
        {{"USUARIO", request.user}});
    const QString stored = users.empty() ? QString() : ToText(users.front().at(3));
    // A user without a stored hash is handled as an unknown one, and Matches is not reached
    // without a hash to compare.
    if (users.empty() || stored.isEmpty()) {
        PasswordHash::Waste(request.password);
        return Refused(Refusal());
    }
    if (!PasswordHash::Matches(request.password, stored))
        return Refused(Refusal());

    // From here on the name is the one in the table, trimmed, and not the text the client typed;
    // the later queries and the session row use it.
    const QString user = Trim(ToText(users.front().at(0)));
    const QString type = Trim(ToText(users.front().at(1))).toUpper();
    const QString state = Trim(ToText(users.front().at(2))).toUpper();
    // "V": the user's session time is used up. The sign-on is answered with 2, which only a screen that the menu
    // started may go on from.
    const bool timeUsedUp = state == QLatin1String("V");
    if (state != QLatin1String("A") && !timeUsedUp)
        return Refused(QStringLiteral("El usuario %1 está inactivo.").arg(user));
    // contains() looks for a substring, so without the length test an empty type or "CD" would
    // pass, and type.at(0) below needs one character.
    if (type.size() != 1 || !QStringLiteral("CDA").contains(type))
        return Refused(QStringLiteral("El usuario %1 no tiene un tipo de usuario válido.").arg(user));

    SignedOnUser signedOn;
    signedOn.user = user;
    signedOn.type = type.at(0);
    signedOn.program = request.program;
    signedOn.company = request.company;
    signedOn.clientAddress = request.clientAddress;

    SignOnReply reply;
    // The outer join keeps companies without a GN_EMPRE row. Code 0 then gets its own wording and
    // others an empty name, so codes and names stay paired by position.
    const auto companies = database.Select(QStringLiteral("SELECT U.COD_EMPR, E.NOM_EMPR FROM GN_UEMPR U "
                                                          "LEFT JOIN GN_EMPRE E ON E.COD_EMPR = U.COD_EMPR "
                                                          "WHERE U.COD_USUA = :USUARIO ORDER BY U.COD_EMPR"),
                                           {{"USUARIO", user}});
    for (const QVariantList &company : companies) {
        const int code = ToInteger(company.at(0));
        signedOn.companies.insert(code);
        reply.companyCodes.append(QString::number(code));
        const QString name = Trim(ToText(company.at(1)));
        reply.companyNames.append(name.isEmpty() && code == 0 ? QStringLiteral("Todas las empresas") : name);
    }
    reply.companiesFound = !companies.empty();
    // A user without companies signs on and hears why he cannot work; one with companies works only in those.
    if (reply.companiesFound && !signedOn.companies.contains(request.company))
        return Refused(
            QStringLiteral("El usuario %1 no tiene permiso para la empresa %2.").arg(user).arg(request.company));

    const auto permissions = database.Select(
        QStringLiteral("SELECT PER_PROG FROM GN_UPROG WHERE COD_USUA = :USUARIO AND COD_PROG = :PROGRAMA"),
        {{"USUARIO", user}, {"PROGRAMA", request.program}});
    // Unset means that no row exists for the user and program, which differs from a row with empty
    // letters: the latter is not reported as a refusal below, though it grants a "C" user nothing.
    std::optional<QString> letters;
    if (!permissions.empty())
        letters = Trim(ToText(permissions.front().at(0)));
    // This refusal travels inside the reply: the sign-on goes on, a session is opened and the code
    // is not 1. Types "D" and "A" need no row, since their type alone grants letters.
    if (!letters && signedOn.type == u'C') {
        reply.refused = true;
        reply.refusal = QStringLiteral("El usuario %1 no tiene permisos en el programa %2.").arg(user, request.program);
    }
    // Company 3, type "C" and a stored "SS" give "3CSSNNNNNNN0".
    reply.permissionText =
        QString::number(request.company) + signedOn.type + EffectivePermissions(signedOn.type, letters) + u'0';

    {
        // The number and its row are committed together. The block ends the transaction before the
        // reply is filled in, so the counter is not held locked for longer than that.
        ServerTransaction transaction(database);
        signedOn.session =
            NextNumber(database, QStringLiteral("GN_SESIO"), QStringLiteral("SELECT MAX(NUM_SESI) FROM GN_SESIO"));
        database.Execute(
            QStringLiteral("INSERT INTO GN_SESIO (NUM_SESI, COD_USUA, COD_PROG, COD_EMPR, DIR_IPCL, FEC_INIC) "
                           "VALUES (:SESION, :USUARIO, :PROGRAMA, :EMPRESA, :DIRECCION, :INICIO)"),
            {{"SESION", signedOn.session},
             {"USUARIO", user},
             {"PROGRAMA", request.program},
             {"EMPRESA", request.company},
             {"DIRECCION", request.clientAddress},
             {"INICIO", ToValue(DateTime::Now())}});
        transaction.Commit();
    }

    const DatabaseTarget &target = database.Target();
    reply.driver = database.DriverName();
    // SQLite has no server of its own, so the reply names the file without its folder and the
    // machine this code runs on.
    if (target.kind == DatabaseTarget::Kind::SQLite) {
        reply.database = QFileInfo(target.database).fileName();
        reply.server = QHostInfo::localHostName();
    } else {
        reply.database = target.database;
        reply.server = target.host;
    }
    reply.version = ServerVersion();
    reply.date = ServerDate();
    reply.session = signedOn.session;

    // Code 2 carries the same full reply and user as code 0; just the code and the message tell
    // them apart.
    SignOnResult result;
    result.code = timeUsedUp ? 2 : 0;
    if (timeUsedUp)
        result.message = QStringLiteral("El tiempo de sesión del usuario %1 ha sido superado.").arg(user);
    result.reply = std::move(reply);
    result.user = std::move(signedOn);
    return result;
}

} // namespace tavrin
