#pragma once

#include "platform/core/Event.h"
#include "platform/data/DataSource.h"

#include <QDialog>
#include <QPointer>
#include <QToolButton>

class QCalendarWidget;

namespace tavrin {

class TxpButton;

/// The text that stands for a date selection that the user cancelled.
inline const QString unknownDate = QStringLiteral("Unknown");

/// The small round calendar on which a date button lets the user pick a date.
class TAVRIN_API TTavrinDate : public QDialog {
    Q_OBJECT

public:
    explicit TTavrinDate(QWidget *owner = nullptr);

    /// Shows the calendar on the date `text` (in the short date format; today when it is none) and answers the date
    /// picked, cut to `maxLength` characters, or "Unknown" after Cancel.
    [[nodiscard]] QString GetDate(const QString &text, int maxLength = 255);
    /// The calendar's date in the short date format.
    [[nodiscard]] QString GetDateTavrin() const;

    [[nodiscard]] QCalendarWidget &Calendar() const { return *calendar_; }
    [[nodiscard]] TxpButton &AcceptButton() const { return *accept_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString startText_;
    QCalendarWidget *calendar_;
    TxpButton *accept_;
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

    /// Raised after every click, also one that was cancelled.
    Event<> OnClick;

private:
    QString fecha_;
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
