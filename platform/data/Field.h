#pragma once

#include "platform/core/Event.h"
#include "platform/data/ValueHolder.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace tavrin {

class TDataSet;

enum class FieldKind { Data, Calculated, Lookup };

/// Where a lookup field gets its value: `resultField` of the row of `dataSet` whose `lookupKeyFields` equal this
/// row's `keyFields`. Several names are separated by ";".
struct LookupDef {
    QString keyFields;
    TDataSet *dataSet = nullptr;
    QString lookupKeyFields;
    QString resultField;
};

/// One field of a dataset, reading and writing the current row. The dataset makes and owns it.
///
/// A text longer than `Size` is refused, never cut; use `SetAsStringCut` where cutting is wanted.
class TAVRIN_API TField : public QObject, public ValueHolder {
    Q_OBJECT

public:
    [[nodiscard]] TDataSet &DataSet() const { return dataSet_; }
    [[nodiscard]] const QString &FieldName() const { return name_; }
    [[nodiscard]] FieldKind Kind() const { return kind_; }
    [[nodiscard]] FieldType DataType() const override { return type_; }
    [[nodiscard]] int Size() const { return size_; }
    /// Its position among the dataset's fields.
    [[nodiscard]] int Index() const { return index_; }
    /// Its column in the dataset's `Store` and `FieldDefs`; -1 unless it is a data field of an open dataset.
    [[nodiscard]] int ColumnIndex() const { return kind_ == FieldKind::Data ? slot_ : -1; }
    /// Its `dataSet` is null once that dataset is gone.
    [[nodiscard]] LookupDef Lookup() const;

    /// Null while the dataset is closed or has no current row.
    [[nodiscard]] QVariant Value() const override;
    /// The value that the server last gave; null in a new row.
    [[nodiscard]] QVariant OldValue() const;
    void SetAsStringCut(const QString &value) { SetAsString(size_ > 0 ? value.left(size_) : value); }

    /// What the user edits. An empty text is null.
    [[nodiscard]] QString Text() const;
    void SetText(const QString &text);
    /// What the user reads, in the display format.
    [[nodiscard]] QString DisplayText() const;
    /// Any value of this field's type in the display format.
    [[nodiscard]] QString FormatValue(const QVariant &value) const;
    /// Whether the character can be part of a typed value.
    [[nodiscard]] bool IsValidChar(QChar character) const;
    [[nodiscard]] bool CanModify() const;
    /// Asks a control that shows the field to take the focus.
    void FocusControl();

    /// The field's name unless a label was set.
    [[nodiscard]] const QString &DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
    /// A pattern of `FormatFloat` or `FormatDateTime`.
    [[nodiscard]] const QString &DisplayFormat() const { return displayFormat_; }
    /// In characters; follows the type and size unless set.
    [[nodiscard]] int DisplayWidth() const;
    [[nodiscard]] Qt::Alignment Alignment() const;
    [[nodiscard]] bool Visible() const { return visible_; }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    /// Follows the column unless set, as do the provider flags.
    [[nodiscard]] bool Required() const;
    [[nodiscard]] ProviderFlagSet ProviderFlags() const;
    [[nodiscard]] int Tag() const { return tag_; }

    TField &SetDisplayLabel(const QString &label);
    TField &SetDisplayFormat(const QString &pattern);
    TField &SetDisplayWidth(int characters);
    TField &SetAlignment(Qt::Alignment alignment);
    TField &SetVisible(bool visible);
    TField &SetReadOnly(bool readOnly);
    TField &SetRequired(bool required);
    TField &SetProviderFlags(ProviderFlagSet flags);
    TField &SetTag(int tag);

    /// Runs while the field already reads as the new value; raising keeps the earlier one. Should the handler assign
    /// the field itself, that value is stored at once and survives the raise.
    Event<TField &> OnValidate;
    Event<TField &> OnChange;
    /// May replace the text; the flag is true for `DisplayText` and false for `Text`.
    Event<const TField &, QString &, bool> OnGetText;
    /// Takes the place of the assignment that `SetText` would make.
    Event<TField &, const QString &> OnSetText;

protected:
    void Assign(const QVariant &value, FieldType type) override;

private:
    friend class TDataSet;
    friend class FieldList;
    TField(TDataSet &dataSet, QString name, FieldKind kind, FieldType type, int size);
    [[nodiscard]] QVariant Checked(const QVariant &value) const;
    [[nodiscard]] const FieldDef *Definition() const;
    TField &LayoutChanged();

    TDataSet &dataSet_;
    QString name_;
    FieldKind kind_;
    FieldType type_;
    int size_;
    FieldType declaredType_;
    int declaredSize_;
    bool automatic_ = false;
    int index_ = -1;
    int slot_ = -1;
    LookupDef lookup_;
    QPointer<QObject> lookupDataSet_;
    /// The value under validation; empty otherwise.
    QVariant proposed_;
    QString label_;
    QString displayFormat_;
    int displayWidth_ = 0;
    std::optional<Qt::Alignment> alignment_;
    bool visible_ = true;
    bool readOnly_ = false;
    std::optional<bool> required_;
    std::optional<ProviderFlagSet> flags_;
    int tag_ = 0;
};

} // namespace tavrin
