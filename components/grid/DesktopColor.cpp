#include "components/grid/DesktopColor.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <array>

namespace tavrin {
namespace {

struct NamedColor {
    const char *name;
    QRgb rgb;
};

// The standard names first, so that writing a colour prefers them over the system ones of the same value.
constexpr std::array<NamedColor, 26> names = {{
    {"clBlack", 0xFF000000},
    {"clMaroon", 0xFF800000},
    {"clGreen", 0xFF008000},
    {"clOlive", 0xFF808000},
    {"clNavy", 0xFF000080},
    {"clPurple", 0xFF800080},
    {"clTeal", 0xFF008080},
    {"clGray", 0xFF808080},
    {"clSilver", 0xFFC0C0C0},
    {"clRed", 0xFFFF0000},
    {"clLime", 0xFF00FF00},
    {"clYellow", 0xFFFFFF00},
    {"clBlue", 0xFF0000FF},
    {"clFuchsia", 0xFFFF00FF},
    {"clAqua", 0xFF00FFFF},
    {"clWhite", 0xFFFFFFFF},
    {"clMoneyGreen", 0xFFC0DCC0},
    {"clSkyBlue", 0xFFA6CAF0},
    {"clCream", 0xFFFFFBF0},
    {"clMedGray", 0xFFA0A0A4},
    {"clInfoBk", SystemColor::InfoBk},
    {"clHighlight", SystemColor::Highlight},
    {"clBtnFace", SystemColor::BtnFace},
    {"clWindow", SystemColor::Window},
    {"clWindowText", SystemColor::WindowText},
    {"clHighlightText", SystemColor::HighlightText},
}};

QColor FromBgr(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

[[noreturn]] void Refuse(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' no es un valor de color válido").arg(text));
}

} // namespace

QColor ColorFromText(const QString &text)
{
    const QString trimmed = Trim(text);
    for (const NamedColor &named : names) {
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(named.rgb);
    }
    bool isNumber = false;
    qint64 value = 0;
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toLongLong(&isNumber, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&isNumber, 16);
    else
        value = trimmed.toLongLong(&isNumber, 10);
    // Only plain colours: the high byte of a stored colour names a palette, which nothing here keeps.
    if (!isNumber || value < 0 || value > 0xFFFFFF)
        Refuse(text);
    return FromBgr(value);
}

QColor ColorFromValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QColor:
        return value.value<QColor>();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qint64 number = value.toLongLong();
        if (number < 0 || number > 0xFFFFFF)
            Refuse(value.toString());
        return FromBgr(number);
    }
    case QMetaType::QString:
        return ColorFromText(value.toString());
    default:
        Refuse(value.toString());
    }
}

QString ColorToText(const QColor &color)
{
    const QRgb rgb = color.rgb();
    for (const NamedColor &named : names) {
        if (named.rgb == rgb)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("$00%1%2%3")
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace tavrin
