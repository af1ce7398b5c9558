/*
 * The dialogs behind the designer's context menu entries, and the search that fills the field
 * list. Both choosers answer with an optional, where no value means that the user cancelled and
 * the caller must leave the property alone.
 */
#include "platform/design/designer/PropertyEditors.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/design/ComponentIcon.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSet>

namespace tavrin {

std::optional<QString> ChooseFieldName(QWidget *parent, const QStringList &fields, const QString &current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Campo de datos"));
    auto *names = new QComboBox(&dialog);
    names->setObjectName(QStringLiteral("Campos"));
    // The order matters. Only an editable box can show a current name that is not in the list, and
    // the name is set after the items because filling an empty box selects its first item.
    names->setEditable(true);
    names->addItems(fields);
    names->setCurrentText(current);
    names->setMinimumWidth(240);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("&Campo:"), names);
    layout->addRow(buttons);
    if (ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // May be an empty text, which is an answer of its own and differs from cancelling.
    return names->currentText().trimmed();
}

QStringList FieldNamesOnForm(const QWidget &form)
{
    // The properties by which controls name a field. An object without one of them gives an
    // invalid value, hence an empty text, and is passed over below.
    static const char *const naming[] = {"DataField", "DatField", "KeyField", "ListField"};
    QSet<QString> found;
    // The search goes through all levels below the form but leaves out the form itself. Datasets
    // are reached through their icons.
    for (QObject *object : form.findChildren<QObject *>()) {
        if (const auto *icon = qobject_cast<ComponentIcon *>(object)) {
            if (const auto *dataSet = qobject_cast<TDataSet *>(icon->Component())) {
                for (const TField *field : dataSet->Fields())
                    found.insert(field->FieldName());
            }
        }
        for (const char *property : naming) {
            const QString value = object->property(property).toString().trimmed();
            if (!value.isEmpty())
                found.insert(value);
        }
    }
    // A set has no fixed order, so the names are sorted for display. Case is ignored only in
    // sorting: Id and ID both stay in the list.
    QStringList names(found.cbegin(), found.cend());
    names.sort(Qt::CaseInsensitive);
    return names;
}

void ShowPackVersion(QWidget *parent, const QString &component, const QString &version)
{
    ShowMessageBox(QStringLiteral("%1\nVersión %2").arg(component, version), MessageKind::Information,
                   MessageButtons(MessageButton::Ok), QStringLiteral("Acerca de %1").arg(component), parent);
}

std::optional<QString> ChooseSpreadsheetFile(QWidget *parent)
{
    TFileDialog dialog(parent, QStringLiteral("Seleccione Archivo Excel"), QFileDialog::AcceptOpen,
                       QStringLiteral("Archivo sExcel|*.XLS;*.XLSX;*.xls;*.xlsx"), QStringLiteral("XLS"));
    const QString chosen = dialog.Run();
    // An empty path from the dialog counts as cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace tavrin
