/*
 * Keeps a statement's parameters in a list that ParseSql rebuilds from the statement's tokens and
 * that Add and AssignValues fill by name. Both use the linear FindParam, which ignores case, so
 * filling in a value never creates a second entry for the same name.
 */
#include "platform/data/Params.h"

#include "platform/core/Errors.h"
#include "platform/data/SqlTokens.h"

namespace tavrin {

TParam::TParam(QString name, const QVariant &value, FieldType type)
    : name_(std::move(name)), value_(value), type_(type == FieldType::Unknown ? TypeOfValue(value) : type)
{}

void TParam::Assign(const QVariant &value, FieldType type)
{
    value_ = value;
    if (type != FieldType::Unknown)
        type_ = type;
}

TParams::TParams(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[name, value] : values)
        Add(name, value);
}

void TParams::ParseSql(QStringView sql)
{
    // Built aside because the old list is still searched for values to keep. With A=1 and B=2
    // held, a statement naming b, C, b leaves B=2, in its old spelling, and then an empty C; A is
    // dropped.
    std::deque<TParam> parsed;
    for (const SqlToken &token : ScanSql(sql)) {
        if (token.kind != SqlToken::Kind::Parameter)
            continue;
        const QString name = token.Content();
        const bool seen = std::any_of(parsed.begin(), parsed.end(), [&](const TParam &param) {
            return param.Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        if (const TParam *kept = FindParam(name))
            parsed.push_back(*kept);
        else
            parsed.emplace_back(name);
    }
    params_ = std::move(parsed);
}

TParam &TParams::Add(const QString &name, const QVariant &value, FieldType type)
{
    TParam *param = FindParam(name);
    // A deque that grows at its end leaves its elements in place, so references returned by
    // earlier calls stay valid until ParseSql or Clear.
    if (!param)
        return params_.emplace_back(name, value, type);
    param->SetValue(value);
    if (type != FieldType::Unknown)
        param->SetDataType(type);
    return *param;
}

void TParams::AssignValues(const TParams &source)
{
    for (TParam &param : params_) {
        if (const TParam *from = source.FindParam(param.Name())) {
            param.SetValue(from->Value());
            // The source's type wins over the one the value brought; Unknown says nothing and
            // changes nothing.
            if (from->DataType() != FieldType::Unknown)
                param.SetDataType(from->DataType());
        }
    }
}

TParam *TParams::FindParam(QStringView name)
{
    for (TParam &param : params_) {
        if (name.compare(param.Name(), Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

const TParam *TParams::FindParam(QStringView name) const
{
    return const_cast<TParams *>(this)->FindParam(name);
}

TParam &TParams::ParamByName(QStringView name)
{
    if (TParam *param = FindParam(name))
        return *param;
    throw DatabaseError(QStringLiteral("No se encontró el parámetro '%1'").arg(name));
}

} // namespace tavrin
