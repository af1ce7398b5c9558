#pragma once

#include "platform/data/RowSet.h"

#include <memory>

namespace tavrin {

/// A filter text parsed once into a tree that is evaluated on the columns of a row set, without reading it again.
///
/// Comparisons (= <> != < <= > >=), IS [NOT] NULL, [NOT] LIKE with % and _, [NOT] IN (...), [NOT] BETWEEN ... AND ...,
/// AND, OR, NOT, + - * / and ||, UPPER, LOWER and TRIM. A text literal compared with = or <> that ends in "*" matches
/// every text that begins with what comes before the "*". A comparison with null is unknown, as in SQL, so a row
/// passes only when the whole condition is true.
class FilterExpression {
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    /// Names are those of `fields`, in any case. A text that cannot be read raises a database error in Spanish that
    /// names the problem.
    [[nodiscard]] static FilterExpression Parse(const QString &text, const FieldDefList &fields);

    /// Whether the row of `rows`, whose columns are those given to `Parse`, passes.
    [[nodiscard]] bool Accepts(const RowSet &rows, int row) const;
    /// True for a blank text, which lets every row pass.
    [[nodiscard]] bool Empty() const { return !root_; }

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace tavrin
