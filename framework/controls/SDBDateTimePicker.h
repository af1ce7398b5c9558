#pragma once

#include "framework/controls/SControlLook.h"
#include "framework/controls/SDataSource.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"

#include <QDateTimeEdit>
#include <QVariant>

class QMenu;
class QAction;

namespace tavrin {

// A date as a whole number AAAAMMDD, whose decimal digits read year, month and day.
namespace USDBDateTimePicker {
[[nodiscard]] TAVRIN_API int DateTimeToInt(DateTime moment);
/// Raises " Formato de fecha no valido [AAAAMMDD] " unless the number has eight digits; 0 gives 0, 0, 0.
TAVRIN_API void SepFecha(qint64 number, int &year, int &month, int &day);
/// 0 gives the date-time 0; an impossible date raises " Fecha [number] no valida, para formato [AAAAMMDD] ".
[[nodiscard]] TAVRIN_API DateTime IntToDateTime(qint64 number);
} // namespace USDBDateTimePicker

// The time picker's copies, for which 0 is a number of the wrong length like any other.
namespace USDBDateTimePickerHora {
[[nodiscard]] TAVRIN_API int DateTimeToInt(DateTime moment);
TAVRIN_API void SepFecha(qint64 number, int &year, int &month, int &day);
[[nodiscard]] TAVRIN_API DateTime IntToDateTime(qint64 number);
} // namespace USDBDateTimePickerHora

enum class TDateFormat { dfShort, dfLong };

/// What both pickers share: the field, the framework's colours, and the fields of the same row that receive the day,
/// month and year of the date.
class TAVRIN_API SDateTimePickerBase : public QDateTimeEdit, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QColor SFocusColor READ SFocusColor WRITE SetSFocusColor)
    Q_PROPERTY(QColor SNoRequiredColor READ SNoRequiredColor WRITE SetSNoRequiredColor)
    Q_PROPERTY(bool SIsDateTime READ SIsDateTime WRITE SetSIsDateTime)
    Q_PROPERTY(QString SDia READ SDia WRITE SetSDia)
    Q_PROPERTY(QString SMes READ SMes WRITE SetSMes)
    Q_PROPERTY(QString SAno READ SAno WRITE SetSAno)

public:
    ~SDateTimePickerBase() override;

    [[nodiscard]] bool ReadOnly() const { return ReadOnlyData(); }
    /// A read-only picker takes no change from the user at all.
    void SetReadOnly(bool readOnly)
    {
        SetReadOnlyData(readOnly);
        setReadOnly(readOnly);
    }
    [[nodiscard]] const QColor &SFocusColor() const { return focusColor_; }
    void SetSFocusColor(const QColor &color) { focusColor_ = color; }
    [[nodiscard]] const QColor &SNoRequiredColor() const { return noRequiredColor_; }
    void SetSNoRequiredColor(const QColor &color) { noRequiredColor_ = color; }
    /// True: the field holds a date-time; false: it holds the number AAAAMMDD.
    [[nodiscard]] bool SIsDateTime() const { return isDateTime_; }
    void SetSIsDateTime(bool isDateTime) { isDateTime_ = isDateTime; }
    [[nodiscard]] const QString &SDia() const { return dia_; }
    void SetSDia(const QString &name) { dia_ = name; }
    [[nodiscard]] const QString &SMes() const { return mes_; }
    void SetSMes(const QString &name) { mes_ = name; }
    [[nodiscard]] const QString &SAno() const { return ano_; }
    void SetSAno(const QString &name) { ano_ = name; }
    [[nodiscard]] bool RequiredFlag() const { return required_; }
    [[nodiscard]] const QColor &NormalColor() const { return normalColor_; }

    /// The date that the picker holds, as a moment; also behind an empty box.
    [[nodiscard]] virtual DateTime PickerDateTime() const;

    /// After the user changed the value, before the field hears of it.
    Event<SDateTimePickerBase &> OnChange;

protected:
    explicit SDateTimePickerBase(QWidget *parent);

    /// Copies day, month and year of the picker's date into the fields named for them, while the row is edited.
    void CopyDateParts();
    [[nodiscard]] bool DataSetEditing() const;
    /// Shows a value without taking it as the user's change.
    virtual void ShowQuietly(DateTime moment);
    /// The user changed the value: starts the edit, unless the picker is read-only.
    virtual void UserChanged();
    void Paint(const QColor &color);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    /// Tab leaves the picker, as on any other control of the form; the arrow keys move between day, month and year.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): Tab leaves the picker instead of walking its sections
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    bool required_ = true;
    QColor normalColor_;
    bool showing_ = false;

private:
    bool isDateTime_ = true;
    QString dia_;
    QString mes_;
    QString ano_;
    QColor focusColor_ = QColor(DefaultFocusColor);
    QColor noRequiredColor_ = QColor(DefaultNoRequiredColor);
};

/// The framework's date picker of one field. It shows an empty box for a null value; the context menu's "&Nulo"
/// empties a filled picker (the field becomes null when the picker is left) or fills an empty one again.
class TAVRIN_API SDBDateTimePicker : public SDateTimePickerBase, public RequiredColoring {
    Q_OBJECT
    Q_PROPERTY(QVariant SDateValue READ SDateValue WRITE SetSDateValue)

public:
    explicit SDBDateTimePicker(QWidget *parent = nullptr);
    ~SDBDateTimePicker() override;

    /// Null or the number AAAAMMDD. Setting it shows that date, or empties the picker; an impossible date raises
    /// "Fecha [number] no valida.".
    [[nodiscard]] const QVariant &SDateValue() const { return dateValue_; }
    void SetSDateValue(const QVariant &value);
    [[nodiscard]] bool IsNull() const { return null_; }
    [[nodiscard]] TDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDateFormat format);
    [[nodiscard]] QMenu &NullMenu() const { return *menu_; }
    [[nodiscard]] DateTime PickerDateTime() const override { return kept_; }
    /// What the "&Nulo" item does.
    void ToggleNull();

    [[nodiscard]] TDataSource *ColoredSource() const override { return DataSource(); }
    void UpdateRequiredColor() override;

protected:
    void LinkChanged() override { RecolorForLink(*this); }
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void UserChanged() override;
    void ShowQuietly(DateTime moment) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    /// Empty while the value is null, else the regional date format.
    void ApplyDisplay(bool null);

    QVariant dateValue_;
    bool null_ = true;
    /// The picker's date, which an empty box keeps behind it.
    DateTime kept_;
    bool blank_ = false;
    TDateFormat dateFormat_ = TDateFormat::dfShort;
    QMenu *menu_ = nullptr;
    QAction *nulo_ = nullptr;
};

/// The framework's time picker of one field: the same binding and colours, without an empty state.
class TAVRIN_API SDBDateTimePickerHora : public SDateTimePickerBase {
    Q_OBJECT
    Q_PROPERTY(double SDateValue READ SDateValue WRITE SetSDateValue)

public:
    explicit SDBDateTimePickerHora(QWidget *parent = nullptr);
    ~SDBDateTimePickerHora() override;

    /// The moment as days since 30 December 1899, the time as the fraction.
    [[nodiscard]] double SDateValue() const { return dateValue_; }
    void SetSDateValue(double value);

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;

private:
    double dateValue_ = 0;
};

} // namespace tavrin
