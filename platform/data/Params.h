#pragma once

#include "platform/data/ValueHolder.h"

#include <deque>

namespace tavrin {

/// A named value of a statement. It takes the type of what is assigned; null keeps the type it had.
class TAVRIN_API TParam : public ValueHolder {
public:
    explicit TParam(QString name, const QVariant &value = {}, FieldType type = FieldType::Unknown);

    [[nodiscard]] const QString &Name() const { return name_; }
    /// Empty until something is assigned; an empty parameter is sent as null.
    [[nodiscard]] QVariant Value() const override { return value_; }
    [[nodiscard]] FieldType DataType() const override { return type_; }
    void SetDataType(FieldType type) { type_ = type; }

protected:
    void Assign(const QVariant &value, FieldType type) override;

private:
    QString name_;
    QVariant value_;
    FieldType type_;
};

/// The parameters of a statement, each name once, in the order in which they first occur.
class TAVRIN_API TParams {
public:
    TParams() = default;
    TParams(std::initializer_list<std::pair<QString, QVariant>> values);

    /// Makes the list that of the statement. A name that stays keeps its value.
    void ParseSql(QStringView sql);
    /// Sets the parameter, adding it when it is missing.
    TParam &Add(const QString &name, const QVariant &value = {}, FieldType type = FieldType::Unknown);
    /// Copies the values of the parameters that both lists have.
    void AssignValues(const TParams &source);
    void Clear() { params_.clear(); }

    /// Names are compared without regard to case.
    [[nodiscard]] TParam *FindParam(QStringView name);
    [[nodiscard]] const TParam *FindParam(QStringView name) const;
    /// Raises a database error when there is none.
    [[nodiscard]] TParam &ParamByName(QStringView name);

    [[nodiscard]] int Count() const { return int(params_.size()); }
    [[nodiscard]] TParam &operator[](int index) { return params_.at(index); }
    [[nodiscard]] const TParam &operator[](int index) const { return params_.at(index); }
    [[nodiscard]] auto begin() { return params_.begin(); }
    [[nodiscard]] auto end() { return params_.end(); }
    [[nodiscard]] auto begin() const { return params_.begin(); }
    [[nodiscard]] auto end() const { return params_.end(); }

private:
    std::deque<TParam> params_;
};

} // namespace tavrin
