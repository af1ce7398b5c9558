#pragma once

#include "platform/core/Export.h"

#include <QString>

#include <vector>

namespace tavrin {

/// A text of at most 255 characters: a longer one is cut when it is assigned, as the screens' stored records expect.
class TAVRIN_API ShortString {
public:
    static constexpr qsizetype capacity = 255;

    ShortString() = default;
    ShortString(const QString &text) : text_(text.left(capacity)) {} // NOLINT: used as the text it holds
    ShortString &operator=(const QString &text)
    {
        text_ = text.left(capacity);
        return *this;
    }

    [[nodiscard]] const QString &Text() const { return text_; }
    operator const QString &() const { return text_; } // NOLINT: used as the text it holds
    [[nodiscard]] bool IsEmpty() const { return text_.isEmpty(); }
    friend bool operator==(const ShortString &, const ShortString &) = default;

private:
    QString text_;
};

/// One searchable field of query by example.
struct TArCampos {
    /// The field's name, possibly qualified with ".".
    ShortString lStNombCampo;
    /// What the user reads.
    ShortString lStDescCampo;
    /// "S" text, "I" number and every other type, "D" date.
    ShortString lStTipoCampo;
    /// The last expression typed for the field, shown again the next time.
    ShortString lStValoCampo;
};

using PtrCampos = TArCampos *;
/// The searchable fields, in the order of the rows of the criteria grid.
using TListaCampos = std::vector<TArCampos>;

} // namespace tavrin
