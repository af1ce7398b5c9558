/*
 * Shows a refused change as a table with one row per field and turns the user's choice into a
 * ReconcileAction. ShowReconcileDialog builds a ReconcileForm on the stack and runs it through
 * ShowModal; the form works on the caller's Refusal by reference. FillTable writes the cells, and
 * a later edit marks its row in edited_ and selects Correct. Finish converts the marked rows,
 * writes them back when the action is Correct, and accepts. A window closed otherwise, a failure
 * or a process without windows answers Abort.
 */
#include "platform/widgets/ReconcileDialog.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace tavrin {
namespace {

// The order must match the header labels and the column count of 4 given to the table in the
// constructor.
enum Column { FieldColumn, ModifiedColumn, ConflictColumn, OriginalColumn };

// These markers are display text, but nullText is also read back: Finish takes an edited cell
// holding exactly "<Nulo>" as null.
const QString unchangedText = QStringLiteral("<Sin cambios>");
const QString nullText = QStringLiteral("<Nulo>");
const QString unknownText = QStringLiteral("<Desconocido>");

struct ActionText {
    ReconcileAction action;
    const char *caption;
};

// The radio buttons stand in this order. The ampersand marks the shortcut letter and is removed
// for the object name, so "Co&mbinar" becomes "Combinar".
constexpr ActionText actionTexts[] = {
    {ReconcileAction::Skip, "&Omitir"},     {ReconcileAction::Abort, "&Abortar"},
    {ReconcileAction::Merge, "Co&mbinar"},  {ReconcileAction::Correct, "Co&rregir"},
    {ReconcileAction::Cancel, "&Cancelar"}, {ReconcileAction::Refresh, "R&efrescar"},
};

QString KindText(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Insert:
        return QStringLiteral("Inserción");
    case UpdateKind::Delete:
        return QStringLiteral("Eliminación");
    case UpdateKind::Modify:
        break;
    }
    return QStringLiteral("Modificación");
}

QVariant At(const QVariantList &values, int index)
{
    // A value list may be shorter than the field list; a missing entry comes back as an invalid
    // QVariant instead of reading past the end. The index must not be negative.
    return index < values.size() ? values[index] : QVariant();
}

// Values that cannot be compared count as different, so a doubtful field is marked as a conflict
// and not passed over.
bool Differ(const QVariant &left, const QVariant &right)
{
    try {
        return CompareValues(left, right) != 0;
    } catch (const Error &) {
        return true;
    }
}

/// The cell shows markers such as "<Sin cambios>"; its editor starts from the value as it can be typed.
constexpr int typedRole = Qt::UserRole;

// Only the loading of the editor is changed. On commit the base class stores the typed text as the
// cell's own text, which replaces the marker and raises itemChanged.
class TypedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(index.data(typedRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
};

// The data set and the refusal are held by reference and must outlive the form. The refusal is
// changed in Finish and nowhere else in the form.
class ReconcileForm : public QDialog {
public:
    ReconcileForm(TDataSet &dataSet, Refusal &refusal, QWidget *parent)
        : QDialog(parent), dataSet_(dataSet), refusal_(refusal)
    {
        setObjectName(QStringLiteral("ReconcileForm"));
        setWindowTitle(QStringLiteral("Error de actualización"));
        resize(620, 420);

        auto *messageLabel = new QLabel(QStringLiteral("Mensaje de error:"), this);
        auto *message = new QPlainTextEdit(refusal.message, this);
        message->setObjectName(QStringLiteral("Mensaje"));
        message->setReadOnly(true);
        // Tab passes over the message, yet a click still gives it focus so that its text can be
        // selected and copied.
        message->setFocusPolicy(Qt::ClickFocus);
        message->setMaximumHeight(message->fontMetrics().lineSpacing() * 4 + 12);
        auto *kind = new QLabel(QStringLiteral("Tipo de actualización: %1").arg(KindText(refusal.change.kind)), this);
        kind->setObjectName(QStringLiteral("TipoActualizacion"));

        table_ = new QTableWidget(int(refusal.fields.size()), 4, this);
        table_->setObjectName(QStringLiteral("Campos"));
        table_->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor modificado"),
                                           QStringLiteral("Valor en conflicto"), QStringLiteral("Valor original")});
        table_->verticalHeader()->hide();
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
        table_->setItemDelegateForColumn(ModifiedColumn, new TypedDelegate(table_));
        FillTable();

        auto *actions = new QGroupBox(QStringLiteral("Acción"), this);
        auto *actionsLayout = new QHBoxLayout(actions);
        group_ = new QButtonGroup(this);
        for (const ActionText &entry : actionTexts) {
            auto *choice = new QRadioButton(QString::fromUtf8(entry.caption), actions);
            choice->setObjectName(QString::fromUtf8(entry.caption).remove('&'));
            actionsLayout->addWidget(choice);
            // The action's value serves as the button's id, so Finish can cast checkedId() back
            // and button() can find Correct and Skip.
            group_->addButton(choice, int(entry.action));
        }
        // A deleted row has no values to correct.
        group_->button(int(ReconcileAction::Correct))->setEnabled(refusal.change.kind != UpdateKind::Delete);
        // The group is exclusive and starts with a choice made, so checkedId() names a real action
        // when Finish reads it.
        group_->button(int(ReconcileAction::Skip))->setChecked(true);

        auto *buttons = new QDialogButtonBox(this);
        QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
        // The button leads to Finish and not straight to accept(), so a correction that does not
        // convert can keep the window open.
        connect(ok, &QPushButton::clicked, this, [this] { Guarded([this] { Finish(); }); });

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(messageLabel);
        layout->addWidget(message);
        layout->addWidget(kind);
        layout->addWidget(table_, 1);
        layout->addWidget(actions);
        layout->addWidget(buttons);

        // This is connected after FillTable has run, and filling_ also covers a fill made while
        // connected. Without that, writing the cells would count as the user's edits.
        connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            if (filling_ || item->column() != ModifiedColumn)
                return;
            // Rows and fields share one index. The user may still pick another action after
            // editing; Finish then leaves the edited cells unread.
            edited_[item->row()] = true;
            group_->button(int(ReconcileAction::Correct))->setChecked(true);
        });
        setTabOrder(table_, group_->button(int(ReconcileAction::Skip)));
        table_->setFocus();
    }

    [[nodiscard]] ReconcileAction Answer() const { return answer_; }

private:
    // The empty test comes before the null test, so a value that counts as both is shown as
    // unknown. A field that the data set does not have is shown as plain text, without the field's
    // formatting.
    [[nodiscard]] QString Shown(int index, const QVariant &value) const
    {
        if (IsEmpty(value))
            return unknownText;
        if (IsNull(value))
            return nullText;
        const TField *field = dataSet_.FindField(refusal_.fields[index].name);
        return field ? field->FormatValue(value) : ToText(value);
    }

    // The refusal's own label goes first, then the data set field's label, then the bare field
    // name.
    [[nodiscard]] QString Label(int index) const
    {
        const FieldDef &definition = refusal_.fields[index];
        if (!definition.label.isEmpty())
            return definition.label;
        const TField *field = dataSet_.FindField(definition.name);
        return field ? field->DisplayLabel() : definition.name;
    }

    void FillTable()
    {
        filling_ = true;
        const RowChange &change = refusal_.change;
        const bool editable = change.kind != UpdateKind::Delete;
        edited_.assign(refusal_.fields.size(), false);
        for (int row = 0; row < int(refusal_.fields.size()); ++row) {
            const QVariant original = At(change.oldValues, row);
            const QVariant modified = At(change.newValues, row);
            const QVariant current = At(refusal_.currentValues, row);
            auto *name = new QTableWidgetItem(Label(row));
            name->setFlags(Qt::ItemIsEnabled);
            table_->setItem(row, FieldColumn, name);

            QString modifiedText;
            // In a modification, an empty new value means that the user did not touch the field; a
            // deletion has no new values to show. In an insertion an empty value is shown as
            // unknown instead.
            if (change.kind == UpdateKind::Delete || (change.kind == UpdateKind::Modify && IsEmpty(modified)))
                modifiedText = unchangedText;
            else
                modifiedText = Shown(row, modified);
            auto *modifiedItem = new QTableWidgetItem(modifiedText);
            modifiedItem->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // An untouched field opens its editor on the original value: with an original of 5 and
            // no new value, the cell reads "<Sin cambios>" and the editor starts with 5.
            const QVariant typed = change.kind == UpdateKind::Modify && IsEmpty(modified) ? original : modified;
            modifiedItem->setData(typedRole, HasValue(typed) ? ToText(typed) : QString());
            // Bold sets the values that belong to the change apart from the fields it leaves
            // alone.
            if (modifiedText != unchangedText) {
                QFont bold = modifiedItem->font();
                bold.setBold(true);
                modifiedItem->setFont(bold);
            }
            table_->setItem(row, ModifiedColumn, modifiedItem);

            // An empty list means that the server's row is not known, so the whole column reads as
            // unknown.
            auto *currentItem =
                new QTableWidgetItem(refusal_.currentValues.empty() ? unknownText : Shown(row, current));
            currentItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Red marks a field whose value on the server is no longer the one that was read. An
            // insertion has no earlier value to compare with.
            if (!refusal_.currentValues.empty() && change.kind != UpdateKind::Insert && Differ(current, original))
                currentItem->setForeground(QColor(0xb0, 0x00, 0x00));
            table_->setItem(row, ConflictColumn, currentItem);

            auto *originalItem =
                new QTableWidgetItem(change.kind == UpdateKind::Insert ? nullText : Shown(row, original));
            originalItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table_->setItem(row, OriginalColumn, originalItem);
        }
        filling_ = false;
    }

    // The corrections are converted first and written only when all of them are valid.
    void Finish()
    {
        const auto action = ReconcileAction(group_->checkedId());
        if (action == ReconcileAction::Correct) {
            // Work goes on in a copy, so an invalid value in a later row leaves the refusal as it
            // was, even when earlier rows converted.
            QVariantList corrected = refusal_.change.newValues;
            // The padding makes corrected[row] valid for each field: 2 values for 5 fields get 3
            // invalid entries, and those not edited stay empty, which in a modification means
            // unchanged.
            while (corrected.size() < qsizetype(refusal_.fields.size()))
                corrected.append(QVariant());
            for (int row = 0; row < int(refusal_.fields.size()); ++row) {
                if (!edited_[row])
                    continue;
                const QString text = table_->item(row, ModifiedColumn)->text();
                try {
                    // An empty cell means null whatever the field's type, text included, and
                    // ConvertValue never receives an empty text.
                    corrected[row] = text.isEmpty() || text == nullText ? NullValue()
                                                                        : ConvertValue(text, refusal_.fields[row].type);
                } catch (const Error &error) {
                    // The faulty cell becomes current before the message appears, so the user
                    // returns to it. Leaving here skips accept(), and the other edits stay in the
                    // table.
                    table_->setCurrentCell(row, ModifiedColumn);
                    ShowMessageBox(QStringLiteral("El valor de %1 no es válido: %2").arg(Label(row), error.Message()),
                                   MessageKind::Error, unsigned(MessageButton::Ok), {}, this);
                    return;
                }
            }
            refusal_.change.newValues = corrected;
        }
        // The answer must be set before accept(), since the caller reads it as soon as the dialog
        // reports Accepted.
        answer_ = action;
        accept();
    }

    TDataSet &dataSet_;
    Refusal &refusal_;
    QTableWidget *table_ = nullptr;
    QButtonGroup *group_ = nullptr;
    std::vector<bool> edited_;
    bool filling_ = false;
    // Closing the window without "Aceptar" keeps the change in the log and offers no more refusals.
    ReconcileAction answer_ = ReconcileAction::Abort;
};

} // namespace

ReconcileAction ShowReconcileDialog(TDataSet &dataSet, Refusal &refusal, QWidget *parent)
{
    if (!CanShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(dataSet.objectName()), qUtf8Printable(refusal.message));
        std::fflush(stderr);
        return ReconcileAction::Abort;
    }
    try {
        if (!parent)
            parent =
                QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        ReconcileForm form(dataSet, refusal, parent);
        // ShowModal turns an error raised while the form runs into Rejected, so that case falls
        // through to Abort as well.
        if (ShowModal(form) == QDialog::Accepted)
            return form.Answer();
    } catch (const std::exception &error) {
        ReportError(error);
    }
    return ReconcileAction::Abort;
}

} // namespace tavrin
