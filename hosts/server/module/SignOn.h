#pragma once

#include "platform/data/Params.h"

#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tavrin {

class ServerDatabase;

/// What a screen sends to sign on: alias, user, password, user type, company and program, and from the report form
/// also its address and protocol. The user type it sends is not believed; the users' table says what the user is.
struct TAVRIN_API SignOnRequest {
    QString alias;
    QString user;
    QString password;
    QString userType;
    int company = 0;
    QString program;
    QString clientAddress;
    QString protocol;

    /// Raises a database error when the array is too short or the company is not a number.
    [[nodiscard]] static SignOnRequest Read(const QVariant &params);
};

/// The reply array, element by element as the screens read it.
struct TAVRIN_API SignOnReply {
    QString driver;
    QString database;
    QString server;
    /// Why the user may not work in this program, when `refused`.
    QString refusal;
    bool refused = false;
    bool changePassword = false;
    bool companiesFound = false;
    QStringList companyCodes;
    QStringList companyNames;
    QString version;
    QString date;
    /// Company, user type letter, the nine permission letters and the task number "0".
    QString permissionText;
    int session = 0;
    /// The short date format for the report screens, their worker count and their trace switch.
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
    int workers = 1;
    bool trace = false;

    [[nodiscard]] QVariantList ToVariant() const;
};

/// Who signed on, as the server keeps it for the connection.
struct SignedOnUser {
    QString user;
    QChar type;
    QString program;
    int company = 0;
    int session = 0;
    QString clientAddress;
    QSet<int> companies;
};

struct SignOnResult {
    /// 0 signed on, 1 refused, 2 signed on with a session time that is used up (the reply is whole).
    int code = 1;
    QString message;
    SignOnReply reply;
    std::optional<SignedOnUser> user;
};

/// The nine letters that a user of that type holds in a program, from the letters stored for the pair; a letter
/// other than "S" refuses, and missing letters refuse.
[[nodiscard]] TAVRIN_API QString EffectivePermissions(QChar type, const std::optional<QString> &stored);

/// Checks the password against the stored hash and builds the reply from the tables. A wrong password and an unknown
/// user get the same refusal. Raises a database error when the database fails.
[[nodiscard]] TAVRIN_API SignOnResult SignOn(ServerDatabase &database, const SignOnRequest &request);

/// The next number of a counter of GN_SECUE inside the caller's transaction, and never at or below what `highest`
/// answers, so that rows numbered by other means are not numbered again. The counter's row stays locked until the
/// transaction ends, so two clients never draw the same number.
[[nodiscard]] TAVRIN_API int NextNumber(ServerDatabase &database, const QString &name, const QString &highest,
                                        const TParams &params = {});

/// The server's version and its date, as the sign-on reply gives them.
[[nodiscard]] TAVRIN_API QString ServerVersion();
[[nodiscard]] TAVRIN_API QString ServerDate();

} // namespace tavrin
