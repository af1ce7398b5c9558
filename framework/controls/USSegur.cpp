/*
 * Scrambles short texts into groups of three digits and back, splits parameter texts at "&", and
 * starts browser programs. The functions in the namespace do the work on Qt strings, and the plain
 * ones at the end convert wide strings and forward to them. EncriptaClave and DesencriptaClave
 * share the addend and the order in which places are filled, so a change to either must be matched
 * in the other. verIE keeps the browser version between calls.
 */
#include "framework/controls/USSegur.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"

#include <QCoreApplication>
#include <QProcess>

extern "C" {
TAVRIN_API int verIE = 0;
}

namespace tavrin::USSegur {
namespace {

/// The three digits of one shifted character code.
QString Group(int code)
{
    // EncriptaClave has already refused codes above 899, so the sum lies between 100 and 999 and
    // needs no padding: "A", code 65, gives "165".
    return QString::number(code + ScramblerAddend);
}

QString EscapedBlanks(QString url)
{
    return url.replace(u' ', QStringLiteral("%20"));
}

/// The first character of the browser's version text; a missing value counts as "0", a letter as 0.
int ReadBrowserVersion()
{
    QString version = QStringLiteral("0");
    try {
        Registry machine(Registry::Root::LocalMachine);
        if (machine.OpenKey(QStringLiteral("\\Software\\Microsoft\\Internet Explorer"), false)
            && machine.ValueExists(QStringLiteral("Version")))
            version = machine.ReadString(QStringLiteral("Version"));
    } catch (const Error &) {
        // A value of another type, or a store that cannot be read, says nothing of the version.
    }
    // The check below 128 is needed because isDigit also accepts the digits of other scripts.
    // "8.0" gives 8.
    return !version.isEmpty() && version[0].isDigit() && version[0].unicode() < 128 ? version[0].digitValue() : 0;
}

void Start(const QString &program, const QStringList &arguments)
{
    // A blank program name means the desktop's own browser.
    if (program.trimmed().isEmpty())
        QProcess::startDetached(QStringLiteral("xdg-open"), arguments);
    else
        QProcess::startDetached(program, arguments);
}

} // namespace

QString EncriptaClave(QStringView text)
{
    if (text.size() > ScramblerLimit)
        throw ConversionError(
            QStringLiteral("No se puede encriptar un texto de más de %1 caracteres.").arg(ScramblerLimit));
    const qsizetype count = text.size();
    QList<int> places(count);
    qsizetype front = 0;
    qsizetype back = count - 1;
    for (qsizetype position = 0; position < count; ++position) {
        const int code = text[position].unicode();
        // Code 899 still passes as 999; 900 would need a fourth digit and break the grouping.
        if (code + ScramblerAddend > 999)
            throw ConversionError(QStringLiteral("El carácter \"%1\" no se puede encriptar.").arg(text[position]));
        // The 1st, 3rd, 5th ... character fills the places from the back, the 2nd, 4th ... from the front.
        if (position % 2 == 0)
            places[back--] = code;
        else
            places[front++] = code;
    }
    QString scrambled;
    scrambled.reserve(count * 3);
    for (const int code : places)
        scrambled += Group(code);
    return scrambled;
}

QString DesencriptaClave(QStringView text)
{
    // The empty text passes this check and gives an empty result.
    if (text.size() % 3 != 0)
        throw ConversionError(QStringLiteral("El texto encriptado no está formado por grupos de tres dígitos."));
    const qsizetype count = text.size() / 3;
    if (count > ScramblerLimit)
        throw ConversionError(QStringLiteral("El texto encriptado tiene más de %1 caracteres.").arg(ScramblerLimit));
    QList<int> places(count);
    for (qsizetype place = 0; place < count; ++place) {
        const QStringView group = text.mid(place * 3, 3);
        int value = 0;
        for (const QChar digit : group) {
            // Compared with the ASCII digits directly, so that digits of other scripts are
            // refused.
            if (digit < u'0' || digit > u'9')
                throw ConversionError(QStringLiteral("\"%1\" no es un número de tres dígitos.").arg(group));
            value = value * 10 + digit.digitValue();
        }
        // A group such as "099" would give a negative character code.
        if (value < ScramblerAddend)
            throw ConversionError(QStringLiteral("\"%1\" no corresponde a un carácter encriptado.").arg(group));
        places[place] = value - ScramblerAddend;
    }
    QString plain;
    plain.reserve(count);
    qsizetype front = 0;
    qsizetype back = count - 1;
    for (qsizetype position = 0; position < count; ++position) {
        // Takes the places in the order in which EncriptaClave filled them: "166167165" yields
        // place 2, then 0, then 1, which is "ABC" again.
        const int code = position % 2 == 0 ? places[back--] : places[front++];
        // The groups behind the "~" are dropped, though they had to be valid to get this far.
        if (code == u'~')
            break;
        plain += QChar(char16_t(code));
    }
    return plain;
}

QStringList ConvertirEnLista(QStringView text)
{
    QStringList items;
    // The body runs once before the test, so an empty text still gives its one empty item. With
    // "a&" nothing is left after the separator and the loop ends without a second item.
    do {
        const qsizetype separator = text.indexOf(u'&');
        if (separator < 0) {
            items.append(text.toString());
            break;
        }
        items.append(text.left(separator).toString());
        text = text.mid(separator + 1);
    } while (!text.isEmpty());
    return items;
}

void EjecutarUrl(const QString &url, const QString &program, QWidget *)
{
    QStringList arguments;
    // Matches the bare name in upper or lower case; a name with a path in front gets no extra
    // argument.
    if (UpperAscii(program) == QLatin1String("IEXPLORE.EXE")) {
        // A version that reads as 0 is not remembered, so the registry is asked again at the next
        // call.
        if (verIE == 0)
            verIE = ReadBrowserVersion();
        if (verIE > 7)
            arguments.append(QStringLiteral("-noframemerging"));
    }
    arguments.append(EscapedBlanks(url));
    Start(program, arguments);
}

void EjecutarUrlEsperar(const QString &url, const QString &program, QWidget *)
{
    QProcess browser;
    // The program's output goes straight to this process's own output instead of gathering in the
    // QProcess buffers.
    browser.setProcessChannelMode(QProcess::ForwardedChannels);
    browser.start(program.trimmed().isEmpty() ? QStringLiteral("xdg-open") : program, {EscapedBlanks(url)});
    // A program that did not start can never finish, so the wait below must not be entered.
    if (!browser.waitForStarted())
        return;
    while (!browser.waitForFinished(500))
        QCoreApplication::processEvents();
}

void EjecutarUrl_IE(const QString &url, QWidget *)
{
    // Adds no extra argument, so verIE plays no part here.
    Start(QStringLiteral("IEXPLORE.EXE"), {EscapedBlanks(url)});
}

} // namespace tavrin::USSegur

TavrinWideString EncriptaClave(TavrinWideString text)
{
    // A temporary made by FromWide lives until the end of the full expression, so the view passed
    // on stays valid during the call.
    return tavrin::ToWide(tavrin::USSegur::EncriptaClave(tavrin::FromWide(text)));
}

TavrinWideString DesencriptaClave(TavrinWideString text)
{
    return tavrin::ToWide(tavrin::USSegur::DesencriptaClave(tavrin::FromWide(text)));
}

void ConvertirEnLista(TavrinWideString text, QStringList *list)
{
    // With a null list the text is not even split.
    if (list)
        *list = tavrin::USSegur::ConvertirEnLista(tavrin::FromWide(text));
}

void EjecutarUrl(TavrinWideString url, TavrinWideString program, QWidget *window)
{
    tavrin::USSegur::EjecutarUrl(tavrin::FromWide(url), tavrin::FromWide(program), window);
}

void EjecutarUrlEsperar(TavrinWideString url, TavrinWideString program, QWidget *window)
{
    tavrin::USSegur::EjecutarUrlEsperar(tavrin::FromWide(url), tavrin::FromWide(program), window);
}

void EjecutarUrl_IE(TavrinWideString url, QWidget *window)
{
    tavrin::USSegur::EjecutarUrl_IE(tavrin::FromWide(url), window);
}
