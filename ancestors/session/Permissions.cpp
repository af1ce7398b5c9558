#include "ancestors/session/Permissions.h"

namespace tavrin {

Permissions Permissions::Decode(QStringView text, qsizetype typePosition)
{
    const auto at = [&](qsizetype position) {
        return position >= 1 && position <= text.size() ? text[position - 1] : QChar();
    };
    const auto letter = [&](int index) { return at(typePosition + index) == u'S'; };
    Permissions permissions;
    switch (at(typePosition).unicode()) {
    case u'C':
        permissions.modify = letter(1);
        permissions.insert = letter(2);
        permissions.remove = letter(3);
        permissions.query = letter(4);
        permissions.report = letter(5);
        permissions.groupUpdateByRecord = letter(6);
        permissions.groupUpdateGeneral = letter(7);
        permissions.groupDeleteByRecord = letter(8);
        permissions.groupDeleteGeneral = letter(9);
        break;
    case u'D':
        permissions.modify = permissions.insert = permissions.remove = permissions.query = permissions.report = true;
        permissions.groupUpdateByRecord = letter(6);
        permissions.groupUpdateGeneral = letter(7);
        permissions.groupDeleteByRecord = letter(8);
        permissions.groupDeleteGeneral = letter(9);
        break;
    case u'A':
        permissions.query = permissions.report = true;
        permissions.auditor = true;
        break;
    default:
        break;
    }
    return permissions;
}

bool Permissions::AcceptedWithoutCompany(QStringView text, qsizetype typePosition, bool hasUser)
{
    if (!hasUser || typePosition < 1 || typePosition > text.size())
        return false;
    return text.size() >= typePosition + 9 || text[typePosition - 1] != u'C';
}

Permissions Permissions::Effective() const
{
    Permissions effective = *this;
    if (!query)
        effective.modify = effective.report = false;
    return effective;
}

ScreenAccess ScreenAccess::Of(const Permissions &effective)
{
    ScreenAccess access;
    access.browse = effective.query;
    access.edit = effective.modify;
    access.insert = effective.insert;
    access.remove = effective.remove;
    access.reports = effective.report;
    access.postAndCancel = effective.modify || effective.insert || effective.remove;
    access.groupDeleteByRecord = effective.groupDeleteByRecord;
    access.groupDeleteGeneral = effective.groupDeleteGeneral;
    access.groupDeleteMenu = access.groupDeleteByRecord || access.groupDeleteGeneral;
    access.groupUpdateByRecord = effective.groupUpdateByRecord;
    access.groupUpdateGeneral = effective.groupUpdateGeneral;
    access.groupUpdateMenu = access.groupUpdateByRecord || access.groupUpdateGeneral;
    return access;
}

} // namespace tavrin
