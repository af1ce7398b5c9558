#pragma once

#include "platform/core/Export.h"

#include <QString>

#include <array>

namespace tavrin {

class ServerDatabase;

/// What the demonstration holds: two companies, their employees with contracts, and one user of each type, "ANALISTA"
/// (C), "DIRECTOR" (D) and "AUDITOR" (A), all with the password given.
struct DemoDataOptions {
    QString password;
    int employees = 300;
    /// Where the screens find the translation service.
    QString translationService = QStringLiteral("http://127.0.0.1:8731/SKWsOrvadel.svc/soap");
};

inline constexpr std::array<const char16_t *, 3> DemoUsers{u"ANALISTA", u"DIRECTOR", u"AUDITOR"};
inline constexpr auto DemoProgram = u"KBiEmple";

/// Fills an empty database, all or nothing, always with the same rows but for the password hashes. Raises a database
/// error when it already holds companies or users, and a resource error for a password of fewer than 8 characters.
TAVRIN_API void GenerateDemoData(ServerDatabase &database, const DemoDataOptions &options);

} // namespace tavrin
