#include "ancestors/session/FormPieces.h"

#include "ancestors/session/MenuHandOver.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/QuietWalk.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>

namespace tavrin {

qint64 HoldingWindowHandle(const QWidget &form)
{
    return qint64(form.window()->winId());
}

QString ApplicationOrFormTitle(const QWidget &form)
{
    return QApplication::applicationDisplayName().isEmpty() ? form.windowTitle()
                                                            : QApplication::applicationDisplayName();
}

QStringList QueryFieldNamesOf(const TDataSet *query)
{
    QStringList names;
    if (query) {
        for (const TField *field : query->Fields())
            names.append(field->FieldName());
        if (names.isEmpty()) {
            for (const FieldDef &definition : query->FieldDefs())
                names.append(definition.name);
        }
    }
    return names;
}

void QuitOnceIdle()
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QString ErrorKindLetter(const std::exception &error)
{
    if (dynamic_cast<const ResourceError *>(&error))
        return QStringLiteral("R");
    if (dynamic_cast<const DatabaseError *>(&error))
        return QStringLiteral("D");
    if (dynamic_cast<const ConversionError *>(&error))
        return QStringLiteral("C");
    return QStringLiteral("X");
}

void ShowFormError(QWidget &form, const QString &text, const QString &caption)
{
    ShowMessageBox(text, MessageKind::Error, unsigned(MessageButton::Ok), caption, &form);
}

QLabel *MakeStatusPanel(QWidget &parent, const QString &name)
{
    auto *panel = new QLabel(&parent);
    if (!name.isEmpty())
        panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setMargin(2);
    return panel;
}

void PaintPanels(std::initializer_list<QWidget *> panels, const QColor &colour)
{
    for (QWidget *panel : panels) {
        QPalette look = panel->palette();
        look.setColor(QPalette::Window, colour);
        panel->setPalette(look);
    }
}

void PaintEngineLight(QWidget &light, const QColor &colour)
{
    PaintPanels({&light}, colour.isValid() ? colour : QColor(Qt::black));
}

void FillCompanySelector(QComboBox &selector, QStringList &selectorCodes, const QStringList &codes,
                         const QStringList &names)
{
    const QSignalBlocker quiet(&selector);
    selector.clear();
    selectorCodes.clear();
    for (qsizetype index = 0; index < codes.size(); ++index) {
        selectorCodes.append(codes[index]);
        selector.addItem(names.value(index));
    }
}

void BringMenuForward(qint64 taskWindow)
{
    if (taskWindow != 0)
        (void)SendTaskMessage(taskWindow, MenuHandOver::SystemCommand, MenuHandOver::RestoreCommand, 0);
}

QString ModuleHelpFile(QWidget &form, const QString &program)
{
    const QString module = program.mid(1, 2).toUpper();
    const QString path = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\help.ini"));
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(QStringLiteral("Archivo c:\\Tavrin\\Version\\help.ini\nNo Existe en el Disco Duro!!"),
                       MessageKind::Information, unsigned(MessageButton::Ok), {}, &form);
        return {};
    }
    const QString file = Profile(path).ReadString(u"AYUDAS", module);
    if (Trim(file).isEmpty()) {
        ShowMessageBox(QStringLiteral("No Existe Seccion en Archivo c:\\Tavrin\\Version\\help.ini\nPara Modulo ")
                           + module,
                       MessageKind::Information, unsigned(MessageButton::Ok), {}, &form);
        return {};
    }
    return file;
}

bool ExportsField(const TField &field, bool auditor, bool upperCaseNames, Qt::CaseSensitivity comparison)
{
    if (field.Kind() != FieldKind::Data)
        return false;
    if (auditor)
        return true;
    for (const char *audit : {"act_usua", "act_hora", "act_esta"}) {
        const QString column = upperCaseNames ? QString::fromLatin1(audit).toUpper() : QString::fromLatin1(audit);
        if (field.FieldName().compare(column, comparison) == 0)
            return false;
    }
    return true;
}

void ExportText(TDataSet &data, const QString &path, const std::function<bool(const TField &)> &exported,
                ExportBytes bytes)
{
    QByteArray text;
    const auto save = [&] { ReplaceFile(path, text); };
    {
        const QuietWalk walk(data);
        try {
            for (data.First(); !data.Eof(); data.Next()) {
                QStringList values;
                for (const TField *field : data.Fields()) {
                    if (exported(*field))
                        values.append(field->AsString());
                }
                const QString line = values.join(u'\t');
                text += (bytes == ExportBytes::CodePage ? ToCodePage(line) : line.toUtf8()) + "\r\n";
            }
        } catch (...) {
            save();
            throw;
        }
    }
    save();
}

} // namespace tavrin
