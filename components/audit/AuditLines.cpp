/*
 * Turns the fields of a record into the text of an audit entry, one line per stored field. For an
 * edit, old values come from a snapshot taken in field order, or from the field's own old value
 * when no snapshot fits. Null and empty text are written alike, so a change between them counts as
 * none.
 */
#include "components/audit/AuditLines.h"

#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

namespace tavrin {

QString AuditValueText(const TField &field)
{
    return field.IsNull() ? QString() : field.AsString();
}

bool IsAuditedField(const TField &field)
{
    return field.Kind() == FieldKind::Data;
}

bool IsEmployeeField(const TField &field)
{
    return UpperAscii(field.FieldName()) == u"COD_EMPL";
}

QStringList AuditSnapshot(const TDataSet &dataSet)
{
    QStringList values;
    for (const TField *field : dataSet.Fields())
        values.append(AuditValueText(*field));
    return values;
}

QString AuditOldValue(const TField &field, const QStringList *snapshot, int index)
{
    if (snapshot && index < snapshot->size())
        return (*snapshot)[index];
    // An edit that began unobserved is compared with the values as they were read, rather than inventing changes.
    const QVariant before = field.OldValue();
    return HasValue(before) ? field.FormatValue(before) : QString();
}

QString AuditDeleteLines(const TDataSet &dataSet, double &employee)
{
    employee = 0;
    QString text;
    for (const TField *field : dataSet.Fields()) {
        if (IsAuditedField(*field))
            text += field->DisplayLabel() + QStringLiteral(" = ") + AuditValueText(*field) + QStringLiteral("\r\n");
        if (IsEmployeeField(*field))
            employee = field->IsNull() ? 0 : field->AsFloat();
    }
    return text;
}

QString AuditEditLines(const TDataSet &dataSet, const QStringList *snapshot,
                       const std::function<bool(const QString &)> &alwaysWritten, double &employee)
{
    employee = 0;
    const QList<TField *> &fields = dataSet.Fields();
    // Values are matched to fields by position alone. With 5 values for 6 fields they could land
    // on the wrong ones, so the whole snapshot is dropped.
    if (snapshot && snapshot->size() != fields.size())
        snapshot = nullptr;
    QString text;
    for (int index = 0; index < fields.size(); ++index) {
        const TField &field = *fields[index];
        if (!IsAuditedField(field))
            continue;
        const QString old = AuditOldValue(field, snapshot, index);
        const QString now = AuditValueText(field);
        // A field labelled "Ciudad" going from null to "Cali" gives "Ciudad: Anterior = , Actual =
        // Cali". An unchanged field is written only when alwaysWritten accepts its name, so that
        // function must not be empty.
        if (old != now || alwaysWritten(field.FieldName()))
            text += field.DisplayLabel() + QStringLiteral(": Anterior = ") + old + QStringLiteral(", Actual = ") + now
                    + QStringLiteral("\r\n");
        if (IsEmployeeField(field))
            employee = field.IsNull() ? 0 : field.AsFloat();
    }
    return text;
}

} // namespace tavrin
