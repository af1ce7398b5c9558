/*
 * Converts text over its code page bytes in two ways, and reads a company list stored in the
 * second. Encripta adds a fixed amount to each code, reorders the codes and writes them as digits,
 * which DesencriptaClave takes in groups of three. Empaqueta and Desempaqueta shift bytes through
 * one shared table, by an amount that also depends on the position.
 */
#include "documents/office/Empaquetar.h"

#include "framework/controls/USSegur.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"

namespace tavrin::Empaquetar {

namespace {

// Row r sits at index r - 1. Row 256 holds normal code 0, since 256 & 0xFF is 0, so each byte
// value has exactly one row.
const std::array<TgRcCodigos, 256> table = [] {
    std::array<TgRcCodigos, 256> rows{};
    for (int number = 1; number <= 256; ++number) {
        TgRcCodigos &row = rows[number - 1];
        row.lSmNumero = qint16(number);
        row.lChCarNormal = quint8(number & 0xFF);
        row.lChCarAlterno = quint8((row.lChCarNormal + PackerDistance) & 0xFF);
    }
    return rows;
}();

/// Row numbers count around the table: 0 is 256, 257 is 1.
int Wrapped(int row)
{
    return ((row - 1) % 256 + 256) % 256 + 1;
}

int RowOfNormal(quint8 code)
{
    return code == 0 ? 256 : code;
}

// Subtracts the PackerDistance that the table added, modulo 256, and maps 0 to row 256 as
// RowOfNormal does.
int RowOfAlterno(quint8 code)
{
    const int normal = (int(code) - PackerDistance + 256) % 256;
    return normal == 0 ? 256 : normal;
}

} // namespace

const std::array<TgRcCodigos, 256> &Table()
{
    return table;
}

QString Encripta(const QString &text)
{
    const QByteArray codes = ToCodePage(text);
    if (codes.size() > ScrambleLimit)
        throw ConversionError(QStringLiteral("El texto a encriptar pasa de %1 caracteres.").arg(ScrambleLimit));
    const qsizetype n = codes.size();
    std::vector<int> sequence(size_t(n), 0);
    for (qsizetype k = 1; k <= n; ++k) {
        const int shifted = static_cast<unsigned char>(codes[k - 1]) + USSegur::ScramblerAddend;
        // Odd positions fill the sequence from the end backwards, even ones from the start: codes
        // 1 2 3 4 5 come out as 2 4 5 3 1.
        if (k % 2 == 1)
            sequence[size_t(n - 1 - (k - 1) / 2)] = shifted;
        else
            sequence[size_t(k / 2 - 1)] = shifted;
    }
    QString out;
    for (const int code : sequence)
        out += QString::number(code);
    return out;
}

QString DesencriptaClave(const QString &text)
{
    const qsizetype n = std::min<qsizetype>(text.size() / 3, 255);
    std::vector<int> sequence;
    for (qsizetype g = 0; g < n; ++g) {
        const QString group = text.mid(g * 3, 3);
        bool ok = false;
        const int value = group.toInt(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' no es un valor entero válido").arg(group));
        sequence.push_back(value - USSegur::ScramblerAddend);
    }
    QByteArray result;
    for (qsizetype k = 1; k <= n; ++k) {
        const int code = k % 2 == 1 ? sequence[size_t(n - 1 - (k - 1) / 2)] : sequence[size_t(k / 2 - 1)];
        // The first space ends the text, and what follows it is not returned.
        if (code == 32)
            break;
        result.append(char(code & 0xFF));
    }
    return FromCodePage(result);
}

QString Empaqueta(const QString &text)
{
    const QByteArray codes = ToCodePage(text);
    QByteArray out(codes.size(), '\0');
    for (qsizetype i = 1; i <= codes.size(); ++i) {
        const int row = RowOfNormal(static_cast<unsigned char>(codes[i - 1]));
        // Within the limit, byte 65 at position 1 gives row 64, and byte 1 at position 3 gives -2,
        // which wraps to 254.
        const int source = i <= PackerPositionLimit ? Wrapped(row - int(i)) : row;
        out[i - 1] = char(table[size_t(source - 1)].lChCarAlterno);
    }
    return FromCodePage(out);
}

QString Desempaqueta(const QString &text)
{
    const QByteArray codes = ToCodePage(text);
    QByteArray out(codes.size(), '\0');
    for (qsizetype i = 1; i <= codes.size(); ++i) {
        const int row = RowOfAlterno(static_cast<unsigned char>(codes[i - 1]));
        // Adds back the position that Empaqueta subtracted; both must use the same limit to stay
        // inverse.
        const int source = i <= PackerPositionLimit ? Wrapped(row + int(i)) : row;
        out[i - 1] = char(table[size_t(source - 1)].lChCarNormal);
    }
    return FromCodePage(out);
}

CompanyList LeerEmpresas(const QString &iniFile)
{
    CompanyList list;
    const Profile profile(LocalPath(iniFile));
    // Stops at the first entry lacking a name or a code, so both lists keep the same length and
    // entries after a gap are not read.
    for (int i = 0; i < 200; ++i) {
        const QString name = profile.ReadString(u"Drivers", QStringLiteral("DrvNom%1").arg(i), QStringLiteral("ERROR"));
        if (name == u"ERROR")
            break;
        const QString code = profile.ReadString(u"Drivers", QStringLiteral("Driver%1").arg(i), QStringLiteral("ERROR"));
        if (code == u"ERROR")
            break;
        list.codes << Desempaqueta(code);
        list.names << Desempaqueta(name);
    }
    return list;
}

} // namespace tavrin::Empaquetar
