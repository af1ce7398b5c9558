#pragma once

#include "framework/controls/SDBLookupComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

class QButtonGroup;

namespace tavrin {

// The framework's plain data-aware controls: each shows its field and writes what the user changed into it when
// the user leaves the control or the row is posted, and adds nothing of its own.

/// Many lines of text.
class TAVRIN_API SDBMemo : public QPlainTextEdit, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit SDBMemo(QWidget *parent = nullptr);
    ~SDBMemo() override;

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool showing_ = false;
};

/// A switch. A Boolean field takes true or false; any other the text of `ValueChecked` or `ValueUnchecked`.
class TAVRIN_API SDBCheckBox : public QCheckBox, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString ValueChecked MEMBER valueChecked)
    Q_PROPERTY(QString ValueUnchecked MEMBER valueUnchecked)

public:
    explicit SDBCheckBox(QWidget *parent = nullptr);
    ~SDBCheckBox() override;

    /// Compared without regard to case.
    QString valueChecked = QStringLiteral("True");
    QString valueUnchecked = QStringLiteral("False");

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusOutEvent(QFocusEvent *event) override;
};

/// A picture held in a binary field. Ctrl+V pastes one, Ctrl+C copies it, Supr clears it.
class TAVRIN_API SDBImage : public QLabel, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit SDBImage(QWidget *parent = nullptr);
    ~SDBImage() override;

    [[nodiscard]] const QImage &Image() const { return image_; }
    /// As the user pasting it.
    void SetImage(const QImage &image);

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Paint();

    QImage image_;
};

/// A list of texts; the one chosen goes into the field.
class TAVRIN_API SDBListBox : public QListWidget, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)

public:
    explicit SDBListBox(QWidget *parent = nullptr);
    ~SDBListBox() override;

    [[nodiscard]] QStringList Items() const;
    void SetItems(const QStringList &items);

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool showing_ = false;
};

/// The rows of a list source by their text; the key of the one chosen goes into the field.
class TAVRIN_API SDBLookupListBox : public QListWidget, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(tavrin::TDataSource *ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)

public:
    explicit SDBLookupListBox(QWidget *parent = nullptr);
    ~SDBLookupListBox() override;

    [[nodiscard]] TDataSource *ListSource() const { return choices_.ListSource(); }
    void SetListSource(TDataSource *source) { choices_.SetListSource(source); }
    [[nodiscard]] const QString &KeyField() const { return choices_.keyField; }
    void SetKeyField(const QString &name);
    [[nodiscard]] const QString &ListField() const { return choices_.listField; }
    void SetListField(const QString &name);
    [[nodiscard]] QVariant KeyValue() const;

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Fill();

    LookupChoices choices_;
    bool showing_ = false;
};

/// One choice among captioned buttons. The field takes the chosen button's entry of `Values`, or its caption when
/// `Values` has none for it.
class TAVRIN_API SDBRadioGroup : public QGroupBox, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList Values READ Values WRITE SetValues)

public:
    explicit SDBRadioGroup(QWidget *parent = nullptr);
    ~SDBRadioGroup() override;

    [[nodiscard]] const QStringList &Items() const { return items_; }
    void SetItems(const QStringList &items);
    [[nodiscard]] const QStringList &Values() const { return values_; }
    void SetValues(const QStringList &values);
    /// -1 when none is chosen.
    [[nodiscard]] int ItemIndex() const;

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;

private:
    [[nodiscard]] QString ValueOf(int index) const;

    QStringList items_;
    QStringList values_;
    QButtonGroup *buttons_;
};

/// Formatted text, kept in the field as HTML; a field that holds plain text shows as such.
class TAVRIN_API SDBRichEdit : public QTextEdit, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit SDBRichEdit(QWidget *parent = nullptr);
    ~SDBRichEdit() override;

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &field) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool showing_ = false;
};

/// The field's text, to be read only.
class TAVRIN_API SDBText : public QLabel, public TFieldControl {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit SDBText(QWidget *parent = nullptr);
    ~SDBText() override;

protected:
    void ShowValue(const TField *field) override;
    void StoreValue(TField &) override {}
};

} // namespace tavrin
