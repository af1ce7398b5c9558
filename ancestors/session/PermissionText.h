#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

/// The text through which the launcher tells a screen who the user is: the company code, the user type letter, nine
/// "S"/"N" letters and the menu's task number, as in "1CSSNSSNNNN48213".
struct TAVRIN_API PermissionText {
    QString companyCode;
    /// "C", "D" or "A".
    QChar type;
    /// Where the type letter stands, counting from 1.
    qsizetype typePosition = 0;

    /// The type letter is the first "C"; without one the first "D"; without one the first "A". Raises an error
    /// "Tipo de Usuario Invalido" when there is none of them.
    [[nodiscard]] static PermissionText Parse(QStringView text);

    /// The task number that follows the nine letters after the type letter: up to 20 characters, "0" when there are
    /// none.
    [[nodiscard]] static QString TaskNumber(QStringView text, qsizetype typePosition);

    /// The same text with `taskNumber` in place of whatever followed the nine letters, for a screen being started.
    /// Missing letters are written as "N".
    [[nodiscard]] static QString WithTaskNumber(QStringView text, qsizetype typePosition, const QString &taskNumber);
};

} // namespace tavrin
