#pragma once

#include "platform/data/DataSource.h"

#include <QColor>
#include <QPointer>

class QWidget;
class QFocusEvent;

namespace tavrin {

/// A colour as the desktop stores it: one integer with blue in the high byte and red in the low one.
[[nodiscard]] constexpr QRgb RgbFromBgr(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

/// The field's display text in any row, read without moving the cursor.
[[nodiscard]] TAVRIN_API QString DisplayTextAt(const TField &field, int row);

/// What every control that shows one field of a data source shares: it shows the field's value, starts an edit when
/// the user changes what it holds, and writes that into the field when the user leaves it or the row is posted.
///
/// A control derives from its Qt widget and from this, shows the field in `ShowValue` and writes it in
/// `StoreValue`, calls `Changed` after every change that the user made, and calls `Leave` from its focus-out event.
/// What the field refuses on leaving is explained to the user; the control keeps what was typed and takes the focus
/// back, so nothing is lost.
class TAVRIN_API TFieldControl {
public:
    virtual ~TFieldControl();
    Q_DISABLE_COPY_MOVE(TFieldControl)

    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source);
    [[nodiscard]] const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name);
    /// Null while the dataset is closed or has no such field.
    [[nodiscard]] TField *Field() const { return link_.Field(); }
    /// A read-only control never starts an edit.
    [[nodiscard]] bool ReadOnlyData() const { return link_.ReadOnly(); }
    void SetReadOnlyData(bool readOnly);
    /// Whether the control holds something that its field does not have yet.
    [[nodiscard]] bool Typed() const { return link_.Modified(); }

    /// Writes what was typed into the field. Raises what the field refuses; the control keeps the text.
    void UpdateRecord() { link_.UpdateRecord(); }
    /// As `UpdateRecord`, but shows the refusal to the user and answers false; nothing typed is lost.
    bool CommitTyped();

protected:
    explicit TFieldControl(QWidget &widget);

    /// Shows the field; null means there is none to show (closed dataset, unknown field, no data source).
    virtual void ShowValue(const TField *field) = 0;
    /// Writes what the control holds into the field; raises when the field refuses it.
    virtual void StoreValue(TField &field) = 0;

    /// Asks to start an edit before a change is made; false when the change must not be made.
    bool BeginChange();
    /// The user changed what the control holds. When no edit can be started the field is shown again.
    void Changed();
    /// The focus left the control: writes what was typed. On refusal the user is told, after the focus change has
    /// ended, and the focus comes back.
    void Leave(const QFocusEvent &event);
    /// Shows the field's value again, dropping what was typed.
    void Refresh();
    /// The data source, the field name or the dataset's being open changed. A control that paints itself for its
    /// field does so here, so the order in which its data source and field are set does not matter.
    virtual void LinkChanged() {}

    [[nodiscard]] TFieldDataLink &Link() { return link_; }
    [[nodiscard]] const TFieldDataLink &Link() const { return link_; }
    [[nodiscard]] QWidget &Widget() const { return widget_; }

private:
    void Show();
    void TellRefusal(const QString &message);

    QWidget &widget_;
    TFieldDataLink link_;
    /// Set while this control starts an edit itself, so that the redisplay that the edit causes does not wipe out
    /// the change under way.
    bool changing_ = false;
    bool telling_ = false;
};

} // namespace tavrin
