#pragma once

#include "platform/core/Event.h"
#include "platform/data/DataSource.h"

#include <QDialog>
#include <QPointer>
#include <QToolButton>

class QAbstractButton;
class QCalendarWidget;

namespace tavrin {

/// What differs in the builds of the date button that the function libraries carry.
struct DateButtonEdition {
    /// The calendar's "&Aceptar" is a standard push button instead of the owner-drawn one.
    bool pushButton = false;
    /// A process whose short date format is empty is given "dd/MM/yyyy" before the calendar opens.
    bool fillsDateFormat = false;

    [[nodiscard]] static DateButtonEdition Package() { return {}; }
    [[nodiscard]] static DateButtonEdition NotesLibrary() { return {true, false}; }
    [[nodiscard]] static DateButtonEdition OfficeLibrary() { return {true, true}; }
};

/// The text that stands for a date selection that the user cancelled.
inline const QString unknownDate = QStringLiteral("Unknown");

/// The small round calendar on which a date button lets the user pick a date.
class TAVRIN_API TTavrinDate : public QDialog {
    Q_OBJECT

public:
    /// With `pushButton` the form carries a standard "&Aceptar" button, as the function libraries build it.
    explicit TTavrinDate(QWidget *owner = nullptr, bool pushButton = false);

    /// Shows the calendar on the date `text` (in the short date format; today when it is none) and answers the date
    /// picked, cut to `maxLength` characters, or "Unknown" after Cancel.
    [[nodiscard]] QString GetDate(const QString &text, int maxLength = 255);
    /// The calendar's date in the short date format.
    [[nodiscard]] QString GetDateTavrin() const;

    [[nodiscard]] QCalendarWidget &Calendar() const { return *calendar_; }
    [[nodiscard]] QAbstractButton &AcceptButton() const { return *accept_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString startText_;
    QCalendarWidget *calendar_;
    QAbstractButton *accept_;
};

/// A button beside an entry field that lets the user pick a date, written into a field of a dataset or kept in
/// `Fecha`.
class TAVRIN_API TKsFecha : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Fecha READ Fecha WRITE SetFecha)
    Q_PROPERTY(QString DatField READ DatField WRITE SetDatField)

public:
    explicit TKsFecha(QWidget *parent = nullptr);

    /// The last date picked, in the short date format, or "Unknown" after Cancel.
    [[nodiscard]] const QString &Fecha() const { return fecha_; }
    void SetFecha(const QString &date) { fecha_ = date; }
    [[nodiscard]] const QString &DatField() const { return link_.FieldName(); }
    void SetDatField(const QString &name) { link_.SetFieldName(name); }
    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }

    /// Lets the user pick a date, writes it, then raises `OnClick`. Errors of the dataset reach the caller after the
    /// calendar has closed.
    void Click();

    [[nodiscard]] const DateButtonEdition &Edition() const { return edition_; }
    void SetEdition(const DateButtonEdition &edition) { edition_ = edition; }

    /// Raised after every click, also one that was cancelled.
    Event<> OnClick;

private:
    QString fecha_;
    DateButtonEdition edition_;
    TFieldDataLink link_;
};

/// The matching time button: it carries the binding to a field and the picture; its click does what `clicked` is
/// connected to.
class TAVRIN_API TKsHora : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString DatField READ DatField WRITE SetDatField)

public:
    explicit TKsHora(QWidget *parent = nullptr);

    [[nodiscard]] const QString &DatField() const { return link_.FieldName(); }
    void SetDatField(const QString &name) { link_.SetFieldName(name); }
    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }

private:
    TFieldDataLink link_;
};

} // namespace tavrin
