#include "ancestors/session/FormPieces.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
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

} // namespace tavrin
