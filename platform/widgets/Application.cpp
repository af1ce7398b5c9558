/*
 * Sets up the Spanish locale and Qt translations, and catches at event delivery the exceptions
 * that event handlers let out. They travel from notify through ReportError to the installed
 * handler, which is ShowError at first.
 */
#include "platform/widgets/Application.h"

#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavrin {

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase_es", "qt_es"}) {
        auto *translator = new QTranslator(this);
        // An installed translator lives as long as the application, its parent; one whose
        // catalogue did not load is deleted at once.
        if (translator->load(QString::fromLatin1(catalogue), folder))
            installTranslator(translator);
        else
            delete translator;
    }
    SetErrorHandler(&TApplication::ShowError);
}

TApplication::~TApplication()
{
    SetErrorHandler({});
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        // The handler takes a std::exception, so anything else thrown is wrapped in an Error
        // first.
        ReportError(Error(QStringLiteral("Error desconocido.")));
    }
    // After an exception the event counts as not handled, and the event loop goes on.
    return false;
}

void TApplication::ShowError(const std::exception &error)
{
    ShowMessageBox(MessageOf(error), MessageKind::Error, unsigned(MessageButton::Ok));
}

} // namespace tavrin
