#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tavrin {

/// What an expression reads while it is evaluated.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    /// A field's value; `dataSet` is empty when the expression names the field alone. Nothing when there is no such
    /// field.
    [[nodiscard]] virtual std::optional<QVariant> Field(const QString &dataSet, const QString &field) const = 0;
    /// A variable of the host, or a function without arguments such as PAGENUMBER.
    [[nodiscard]] virtual std::optional<QVariant> Variable(const QString &name) const = 0;
};

/// A compiled expression of a report: numbers, 'texts', fields (FIELD or DATASET.FIELD), variables, + - * /,
/// comparisons, AND OR NOT, and the functions SUM COUNT MIN MAX AVERAGE (which accumulate over the rows they see),
/// IF UPPER LOWER TRIM STR INT ROUND. Values are doubles, texts, Booleans and date-times.
class TAVRIN_API ReportExpression {
public:
    /// Raises a conversion error in Spanish that shows where the text goes wrong.
    explicit ReportExpression(const QString &text);
    ~ReportExpression();
    ReportExpression(ReportExpression &&) noexcept;
    ReportExpression &operator=(ReportExpression &&) noexcept;

    [[nodiscard]] QVariant Evaluate(const ExpressionScope &scope) const;
    /// Whether it holds SUM, COUNT, MIN, MAX or AVERAGE.
    [[nodiscard]] bool Aggregates() const;
    /// Adds the current row to every aggregate.
    void Accumulate(const ExpressionScope &scope);
    void Reset();
    [[nodiscard]] const QString &Text() const { return text_; }

    struct Node;

private:
    QString text_;
    std::unique_ptr<Node> root_;
};

/// A value as a report shows it: numbers in the regional format, or with the pattern when there is one.
[[nodiscard]] TAVRIN_API QString ReportValueText(const QVariant &value, const QString &pattern = {});

} // namespace tavrin
