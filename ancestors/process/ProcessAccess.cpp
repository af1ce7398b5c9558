#include "ancestors/process/ProcessAccess.h"

namespace tavrin {

ProcessAccess ProcessAccess::Decode(QStringView text, qsizetype typePosition, bool hasUser)
{
    const auto at = [&](qsizetype position) {
        return position >= 1 && position <= text.size() ? QString(text[position - 1]) : QString();
    };
    ProcessAccess access;
    if (!hasUser)
        return access;
    const QString type = at(typePosition);
    access.modify = at(typePosition + 1);
    access.insert = at(typePosition + 2);
    access.remove = at(typePosition + 3);
    access.query = at(typePosition + 4);
    access.report = at(typePosition + 5);
    access.granted = !access.insert.isEmpty() || (!type.isEmpty() && type != u"C");
    if (!access.granted)
        return access;
    if (type == u"C")
        access.run = access.insert != u"N";
    else if (type == u"D")
        access.run = true;
    access.auditor = type == u"A";
    return access;
}

} // namespace tavrin
