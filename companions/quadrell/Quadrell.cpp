// Shows the help page named by its argument, a local file or a web address, in a window of its own; without an
// argument, the help's start page.

#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

int main(int argc, char **argv)
{
    const QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ayuda"));

    QTextBrowser page;
    page.setObjectName(QStringLiteral("Pagina"));
    page.setOpenExternalLinks(true);
    page.resize(800, 600);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        page.setWindowTitle(QStringLiteral("Ayuda de Tavrin"));
        page.setHtml(QStringLiteral("<h2>Ayuda de Tavrin</h2><p>Elija en el programa el tema sobre el que necesita "
                                    "ayuda.</p>"));
    } else if (const QString &path = arguments.first(); QFileInfo(path).isFile()) {
        page.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        page.setWindowTitle(page.documentTitle().isEmpty() ? QFileInfo(path).completeBaseName() : page.documentTitle());
    } else {
        page.setWindowTitle(QStringLiteral("Ayuda de Tavrin"));
        page.setHtml(QStringLiteral("<h2>No se encontró la página de ayuda</h2><p>%1</p>").arg(path.toHtmlEscaped()));
    }
    page.show();
    return QApplication::exec();
}
