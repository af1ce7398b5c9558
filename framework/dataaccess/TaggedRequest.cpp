/*
 * Packs a client's request into an eight-element list and reads it back, both sides relying on the
 * same fixed slots: tag, action number, apply, company, criteria, sort terms, statement and main
 * table.
 */
#include "framework/dataaccess/TaggedRequest.h"

namespace tavrin {

QVariant TaggedRequest::ToVariant() const
{
    // Slots that the action does not use stay invalid variants, which `Read` turns into false or
    // empty text.
    QVariantList items(8);
    items[0] = QString::fromUtf16(Tag);
    items[1] = QVariant::fromValue(qint16(action));
    if (action == Action::ApplyFilters) {
        items[2] = apply;
        items[3] = company;
        items[4] = criteria;
        items[5] = sortCriteria;
        items[7] = mainTable;
    } else if (action == Action::SetSql) {
        items[6] = sql;
    }
    return items;
}

std::optional<TaggedRequest> TaggedRequest::Read(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList items = value.toList();
    // The tag must come as text: the same letters as 8-bit bytes are another request.
    if (items.size() != 8 || items[0].typeId() != QMetaType::QString || items[0].toString() != QStringView(Tag))
        return std::nullopt;
    TaggedRequest request;
    request.number = qint16(items[1].toInt());
    request.action = Action(request.number);
    // The types of these slots are not checked; whatever does not convert becomes false or empty.
    request.apply = items[2].toBool();
    request.company = items[3].toString();
    request.criteria = items[4].toString();
    request.sortCriteria = items[5].toString();
    request.sql = items[6].toString();
    request.mainTable = items[7].toString();
    return request;
}

} // namespace tavrin
