/*
 * Stores report designs, prepared reports and clipboard elements as CBOR maps inside a small
 * binary container with magic, version, length and CRC. Saving builds a map with short keys and
 * passes it through Frame; loading goes through Unframe and then the Read functions, which check
 * type and range and take a default for missing optional keys. Content errors are raised as Bad
 * and become a FileError in Guard. Keys must match between writer and reader, and enumerations are
 * stored as numbers, so reordering one changes the meaning of existing files.
 */
#include "platform/report/ReportFiles.h"

#include "platform/core/Errors.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <array>
#include <cmath>

namespace tavrin {

namespace {

// Compared before the file is read, so an oversized one is refused without loading it into memory.
constexpr qint64 MaxFileSize = 512LL * 1024 * 1024;
// Magic 8, version 2, a zero field 2, payload length 4 and CRC 4, 20 bytes in all. Unframe reads
// at the fixed offsets 8, 12 and 16, so a change here has to be made there and in Frame too.
constexpr qsizetype HeaderSize = 8 + 2 + 2 + 4 + 4;
constexpr int MaxItems = 5'000'000;
constexpr double MaxCoordinate = 1e6;

// Standard reflected CRC-32, one table lookup per byte. The table is built on the first call, and
// C++ guarantees that this happens once even with several threads. Empty data gives 0, as the
// start value and the final inversion cancel out.
quint32 Crc32(QByteArrayView data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

/// Raised while reading; the caller adds the file's name.
class Bad : public std::exception {
public:
    explicit Bad(QString why) : why_(std::move(why)) {}
    const QString &Why() const { return why_; }

private:
    // A fragment without path or full stop, because Guard sets it between the path and a closing
    // stop.
    QString why_;
};

// The array type makes the magic eight characters plus the terminator, which is not written.
// Numbers go out big-endian whatever the machine, and the CRC covers the payload but not the
// header.
QByteArray Frame(const char (&magic)[9], int version, const QCborValue &content)
{
    const QByteArray payload = content.toCbor();
    QByteArray bytes;
    bytes.reserve(HeaderSize + payload.size());
    bytes.append(magic, 8);
    char number[4];
    qToBigEndian(quint16(version), number);
    bytes.append(number, 2);
    qToBigEndian(quint16(0), number);
    bytes.append(number, 2);
    qToBigEndian(quint32(payload.size()), number);
    bytes.append(number, 4);
    qToBigEndian(Crc32(payload), number);
    bytes.append(number, 4);
    bytes.append(payload);
    return bytes;
}

// The checks build on each other: size and magic before header fields are read, version before
// length and CRC so that a file from a newer program gets that message, and the CRC before the
// CBOR parser sees the data.
QCborMap Unframe(const QByteArray &bytes, const char (&magic)[9], int newest, const QString &kind)
{
    if (bytes.size() < HeaderSize || QByteArrayView(bytes).first(8) != QByteArrayView(magic, 8))
        throw Bad(QStringLiteral("no es un archivo de %1").arg(kind));
    const int version = qFromBigEndian<quint16>(bytes.constData() + 8);
    if (version < 1)
        throw Bad(QStringLiteral("la versión del archivo no es válida"));
    if (version > newest)
        throw Bad(QStringLiteral("fue escrito por una versión más nueva del programa (versión %1)").arg(version));
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 12);
    const quint32 crc = qFromBigEndian<quint32>(bytes.constData() + 16);
    // The match must be exact: a file of 120 bytes has to declare 100, so both a cut-off file and
    // one with extra bytes at the end are refused.
    if (qint64(length) != bytes.size() - HeaderSize)
        throw Bad(QStringLiteral("el archivo está incompleto o tiene datos de más"));
    const QByteArrayView payload = QByteArrayView(bytes).sliced(HeaderSize);
    if (Crc32(payload) != crc)
        throw Bad(QStringLiteral("el archivo está dañado"));
    QCborParserError error;
    const QCborValue content = QCborValue::fromCbor(payload.toByteArray(), &error);
    // Valid CBOR may be a lone number or a list at the top, hence the separate test for a map.
    if (error.error != QCborError::NoError || !content.isMap())
        throw Bad(QStringLiteral("el contenido del archivo está dañado"));
    return content.toMap();
}

QByteArray ReadWhole(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw FileError(QStringLiteral("No existe el archivo %1.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No fue posible abrir el archivo %1: %2").arg(path, file.errorString()));
    if (file.size() > MaxFileSize)
        throw FileError(QStringLiteral("El archivo %1 es demasiado grande.").arg(path));
    return file.readAll();
}

void WriteWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(). If opening,
    // writing or committing fails, the temporary is discarded and the previous file stays as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("No fue posible escribir el archivo %1: %2").arg(path, file.errorString()));
}

// ---- reading values with their checks -----------------------------------------------------------------------

QString Text(const QCborMap &map, QLatin1StringView key, const QString &fallback = {})
{
    const QCborValue value = map.value(key);
    // A missing key yields an undefined value and takes the fallback, while a present value of
    // another type is an error. Number, Flag and Colour follow the same rule.
    if (value.isUndefined())
        return fallback;
    if (!value.isString())
        throw Bad(QStringLiteral("el valor \"%1\" no es un texto").arg(key));
    return value.toString();
}

// Takes integers as well as doubles, since isDouble() is false for an integer. The fallback is
// returned without a range check.
double Number(const QCborValue &value, QLatin1StringView key, double fallback, double low, double high)
{
    if (value.isUndefined())
        return fallback;
    if (!value.isDouble() && !value.isInteger())
        throw Bad(QStringLiteral("el valor \"%1\" no es un número").arg(key));
    const double number = value.toDouble();
    // NaN is neither below low nor above high, so without the finite test it would pass.
    if (!std::isfinite(number) || number < low || number > high)
        throw Bad(QStringLiteral("el valor \"%1\" está fuera de rango").arg(key));
    return number;
}

double Number(const QCborMap &map, QLatin1StringView key, double fallback, double low = -MaxCoordinate,
              double high = MaxCoordinate)
{
    return Number(map.value(key), key, fallback, low, high);
}

int Whole(const QCborMap &map, QLatin1StringView key, int fallback, int low, int high)
{
    // The range is checked before the cast, so with bounds that fit an int the conversion is
    // defined. A fraction is cut off: 2.7 becomes 2.
    return int(Number(map, key, fallback, low, high));
}

bool Flag(const QCborMap &map, QLatin1StringView key, bool fallback)
{
    const QCborValue value = map.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool())
        throw Bad(QStringLiteral("el valor \"%1\" no es sí o no").arg(key));
    return value.toBool();
}

// Accepts each number from 0 to last, so the enumeration must have no gaps and last must be its
// highest value. A new enumerator at the end is refused on loading until the callers pass it as
// last.
template <typename Enum>
Enum Choice(const QCborMap &map, QLatin1StringView key, Enum fallback, Enum last)
{
    return Enum(Whole(map, key, int(fallback), 0, int(last)));
}

QColor Colour(const QCborMap &map, QLatin1StringView key, QColor fallback)
{
    const QCborValue value = map.value(key);
    if (value.isUndefined())
        return fallback;
    // Colours are 32-bit ARGB in a non-negative integer; opaque red is 0xFFFF0000, or 4294901760,
    // which needs the 64-bit comparison.
    if (!value.isInteger() || value.toInteger() < 0 || value.toInteger() > 0xFFFFFFFFLL)
        throw Bad(QStringLiteral("el color \"%1\" no es válido").arg(key));
    return QColor::fromRgba(QRgb(value.toInteger()));
}

QCborValue ColourValue(const QColor &colour)
{
    // The widening to 64 bits keeps colours with high alpha positive; as a 32-bit int opaque red
    // would be negative and Colour would refuse it.
    return qint64(colour.rgba());
}

// A missing key gives empty bytes, which matches ElementValue leaving out an empty picture.
QByteArray Bytes(const QCborMap &map, QLatin1StringView key)
{
    const QCborValue value = map.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isByteArray())
        throw Bad(QStringLiteral("el valor \"%1\" no es binario").arg(key));
    return value.toByteArray();
}

// An undefined value is not a map and throws as well, so callers with an optional map test for the
// key first, as ReadFrame does.
QCborMap Map(const QCborValue &value, const QString &what)
{
    if (!value.isMap())
        throw Bad(QStringLiteral("%1 no es válido").arg(what));
    return value.toMap();
}

// A missing list reads as an empty one; callers that need entries have to check the size, as Rect
// does.
QCborArray Array(const QCborMap &map, QLatin1StringView key)
{
    const QCborValue value = map.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isArray() || value.toArray().size() > MaxItems)
        throw Bad(QStringLiteral("la lista \"%1\" no es válida").arg(key));
    return value.toArray();
}

// A missing key gives an empty list and fails the size test, so a rectangle is mandatory. The
// position may be negative, the width and height may not.
QRectF Rect(const QCborMap &map, QLatin1StringView key)
{
    const QCborArray values = Array(map, key);
    if (values.size() != 4)
        throw Bad(QStringLiteral("la posición \"%1\" no es válida").arg(key));
    const double x = Number(values[0], key, 0, -MaxCoordinate, MaxCoordinate);
    const double y = Number(values[1], key, 0, -MaxCoordinate, MaxCoordinate);
    const double w = Number(values[2], key, 0, 0, MaxCoordinate);
    const double h = Number(values[3], key, 0, 0, MaxCoordinate);
    return {x, y, w, h};
}

QCborArray RectValue(const QRectF &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Upper limits for stored Qt styles. They stop before CustomDashLine, which needs a dash pattern,
// and before the gradient and texture brushes, which need data that is not stored.
constexpr int MaxPenStyle = int(Qt::DashDotDotLine);
constexpr int MaxBrushStyle = int(Qt::DiagCrossPattern);
// Drops bits that are not alignment, such as text flags that can share the same number.
constexpr int AlignmentMask = int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);

QCborMap FrameValue(const ElementFrame &frame)
{
    QCborMap map;
    map[QLatin1String("l")] = frame.left;
    map[QLatin1String("t")] = frame.top;
    map[QLatin1String("r")] = frame.right;
    map[QLatin1String("b")] = frame.bottom;
    map[QLatin1String("c")] = ColourValue(frame.color);
    map[QLatin1String("w")] = frame.width;
    map[QLatin1String("s")] = int(frame.style);
    return map;
}

// Without the key the default-constructed frame is returned; ItemValue relies on this when it
// leaves out a frame whose Any() is false.
ElementFrame ReadFrame(const QCborMap &owner, QLatin1StringView key)
{
    ElementFrame frame;
    if (owner.value(key).isUndefined())
        return frame;
    const QCborMap map = Map(owner.value(key), QStringLiteral("el marco"));
    frame.left = Flag(map, QLatin1String("l"), false);
    frame.top = Flag(map, QLatin1String("t"), false);
    frame.right = Flag(map, QLatin1String("r"), false);
    frame.bottom = Flag(map, QLatin1String("b"), false);
    frame.color = Colour(map, QLatin1String("c"), Qt::black);
    frame.width = Number(map, QLatin1String("w"), 1, 0, 100);
    frame.style = Qt::PenStyle(Whole(map, QLatin1String("s"), int(Qt::SolidLine), 0, MaxPenStyle));
    return frame;
}

QCborMap StyleValue(const TextStyle &style)
{
    QCborMap map;
    map[QLatin1String("f")] = style.family;
    map[QLatin1String("s")] = style.size;
    map[QLatin1String("b")] = style.bold;
    map[QLatin1String("i")] = style.italic;
    map[QLatin1String("u")] = style.underline;
    map[QLatin1String("c")] = ColourValue(style.color);
    return map;
}

// Family and size fall back to the values TextStyle starts with. The family is cut to 100
// characters, while a size outside 1 to 500 is an error and is not clamped.
TextStyle ReadStyle(const QCborValue &value)
{
    const QCborMap map = Map(value, QStringLiteral("la fuente"));
    TextStyle style;
    style.family = Text(map, QLatin1String("f"), style.family).left(100);
    style.size = Number(map, QLatin1String("s"), style.size, 1, 500);
    style.bold = Flag(map, QLatin1String("b"), false);
    style.italic = Flag(map, QLatin1String("i"), false);
    style.underline = Flag(map, QLatin1String("u"), false);
    style.color = Colour(map, QLatin1String("c"), Qt::black);
    return style;
}

QCborMap ElementValue(const ReportElement &e)
{
    QCborMap map;
    map[QLatin1String("k")] = int(e.kind);
    map[QLatin1String("n")] = e.name;
    map[QLatin1String("r")] = RectValue(e.rect);
    map[QLatin1String("t")] = e.text;
    map[QLatin1String("ds")] = e.dataSet;
    map[QLatin1String("fld")] = e.field;
    map[QLatin1String("fmt")] = e.format;
    map[QLatin1String("sys")] = int(e.system);
    map[QLatin1String("shp")] = int(e.shape);
    map[QLatin1String("pc")] = ColourValue(e.penColor);
    map[QLatin1String("pw")] = e.penWidth;
    map[QLatin1String("ps")] = int(e.penStyle);
    map[QLatin1String("bc")] = ColourValue(e.brushColor);
    map[QLatin1String("bs")] = int(e.brushStyle);
    if (!e.picture.isEmpty())
        map[QLatin1String("pic")] = e.picture;
    map[QLatin1String("sp")] = e.stretchPicture;
    map[QLatin1String("cp")] = e.centerPicture;
    map[QLatin1String("font")] = StyleValue(e.font);
    map[QLatin1String("al")] = int(e.alignment);
    map[QLatin1String("as")] = e.autoSize;
    map[QLatin1String("st")] = e.autoStretch;
    map[QLatin1String("ww")] = e.wordWrap;
    map[QLatin1String("fb")] = e.fixBottom;
    map[QLatin1String("sd")] = e.shiftDown;
    map[QLatin1String("ht")] = e.htmlTags;
    map[QLatin1String("tr")] = e.transparent;
    map[QLatin1String("col")] = ColourValue(e.color);
    map[QLatin1String("rap")] = e.resetAfterPrint;
    map[QLatin1String("fr")] = FrameValue(e.frame);
    return map;
}

// The rectangle is the one value that must be present; the others have defaults. An error in a
// single value aborts the whole load, as Bad is not caught before Guard.
ReportElement ReadElement(const QCborValue &value)
{
    const QCborMap map = Map(value, QStringLiteral("un elemento"));
    ReportElement e;
    e.kind = Choice(map, QLatin1String("k"), ElementKind::Label, ElementKind::Chart);
    e.name = Text(map, QLatin1String("n"));
    e.rect = Rect(map, QLatin1String("r"));
    e.text = Text(map, QLatin1String("t"));
    e.dataSet = Text(map, QLatin1String("ds"));
    e.field = Text(map, QLatin1String("fld"));
    e.format = Text(map, QLatin1String("fmt"));
    e.system = Choice(map, QLatin1String("sys"), SystemData::Date, SystemData::ReportTitle);
    e.shape = Choice(map, QLatin1String("shp"), ShapeKind::Rectangle, ShapeKind::LeftRightLines);
    e.penColor = Colour(map, QLatin1String("pc"), Qt::black);
    e.penWidth = Number(map, QLatin1String("pw"), 1, 0, 100);
    e.penStyle = Qt::PenStyle(Whole(map, QLatin1String("ps"), int(Qt::SolidLine), 0, MaxPenStyle));
    e.brushColor = Colour(map, QLatin1String("bc"), Qt::white);
    e.brushStyle = Qt::BrushStyle(Whole(map, QLatin1String("bs"), int(Qt::NoBrush), 0, MaxBrushStyle));
    e.picture = Bytes(map, QLatin1String("pic"));
    e.stretchPicture = Flag(map, QLatin1String("sp"), false);
    e.centerPicture = Flag(map, QLatin1String("cp"), false);
    // Tested here because ReadStyle rejects an undefined value; without the key the element keeps
    // its default font.
    if (!map.value(QLatin1String("font")).isUndefined())
        e.font = ReadStyle(map.value(QLatin1String("font")));
    // A number above 0xFFFF is an error, but other bits below that are silently dropped by the
    // mask.
    e.alignment = Qt::Alignment(Whole(map, QLatin1String("al"), int(Qt::AlignLeft), 0, 0xFFFF) & AlignmentMask);
    e.autoSize = Flag(map, QLatin1String("as"), false);
    e.autoStretch = Flag(map, QLatin1String("st"), false);
    // wordWrap, shiftDown and transparent are true when the key is missing, unlike the other flags
    // of an element.
    e.wordWrap = Flag(map, QLatin1String("ww"), true);
    e.fixBottom = Flag(map, QLatin1String("fb"), false);
    e.shiftDown = Flag(map, QLatin1String("sd"), true);
    e.htmlTags = Flag(map, QLatin1String("ht"), false);
    e.transparent = Flag(map, QLatin1String("tr"), true);
    e.color = Colour(map, QLatin1String("col"), Qt::white);
    e.resetAfterPrint = Flag(map, QLatin1String("rap"), false);
    e.frame = ReadFrame(map, QLatin1String("fr"));
    return e;
}

QCborMap BandValue(const ReportBand &band)
{
    QCborMap map;
    map[QLatin1String("n")] = band.name;
    map[QLatin1String("k")] = int(band.type);
    map[QLatin1String("h")] = band.height;
    map[QLatin1String("st")] = band.stretch;
    map[QLatin1String("np")] = band.forceNewPage;
    map[QLatin1String("x")] = band.expression;
    map[QLatin1String("ds")] = band.dataSet;
    map[QLatin1String("p")] = band.parent;
    map[QLatin1String("fr")] = FrameValue(band.frame);
    QCborArray elements;
    for (const ReportElement &element : band.elements)
        elements.append(ElementValue(element));
    // Assigned after the loop because the map holds its own copy; elements appended later would be
    // missing from it.
    map[QLatin1String("e")] = elements;
    return map;
}

// Missing keys give a stretching detail band 20 units high without elements.
ReportBand ReadBand(const QCborValue &value)
{
    const QCborMap map = Map(value, QStringLiteral("una banda"));
    ReportBand band;
    band.name = Text(map, QLatin1String("n"));
    band.type = Choice(map, QLatin1String("k"), BandType::Detail, BandType::PageFooter);
    band.height = Number(map, QLatin1String("h"), 20, 0, MaxCoordinate);
    band.stretch = Flag(map, QLatin1String("st"), true);
    band.forceNewPage = Flag(map, QLatin1String("np"), false);
    band.expression = Text(map, QLatin1String("x"));
    band.dataSet = Text(map, QLatin1String("ds"));
    band.parent = Text(map, QLatin1String("p"));
    band.frame = ReadFrame(map, QLatin1String("fr"));
    for (const auto &element : Array(map, QLatin1String("e")))
        band.elements.push_back(ReadElement(element));
    return band;
}

constexpr int MaxFieldType = int(FieldType::Graphic);

QCborMap DataSetValue(const DataSetDef &def)
{
    QCborMap map;
    map[QLatin1String("n")] = def.name;
    map[QLatin1String("prov")] = def.provider;
    map[QLatin1String("sql")] = def.commandText;
    map[QLatin1String("ms")] = def.masterSource;
    map[QLatin1String("mf")] = def.masterFields;
    map[QLatin1String("ix")] = def.indexFields;
    QCborArray params;
    // A list of pairs keeps the order of the parameters and allows a name to occur twice.
    for (const auto &[name, type] : def.params)
        params.append(QCborArray{name, int(type)});
    map[QLatin1String("par")] = params;
    return map;
}

DataSetDef ReadDataSet(const QCborValue &value)
{
    const QCborMap map = Map(value, QStringLiteral("un conjunto de datos"));
    DataSetDef def;
    def.name = Text(map, QLatin1String("n"));
    def.provider = Text(map, QLatin1String("prov"));
    def.commandText = Text(map, QLatin1String("sql"));
    def.masterSource = Text(map, QLatin1String("ms"));
    def.masterFields = Text(map, QLatin1String("mf"));
    def.indexFields = Text(map, QLatin1String("ix"));
    for (const auto &param : Array(map, QLatin1String("par"))) {
        // toArray() on something other than a list returns an empty one, so it can be called
        // before the type is tested in the next line.
        const QCborArray pair = param.toArray();
        if (!param.isArray() || pair.size() != 2 || !pair[0].isString())
            throw Bad(QStringLiteral("un parámetro no es válido"));
        def.params.emplace_back(pair[0].toString(),
                                FieldType(int(Number(pair[1], QLatin1String("par"), 0, 0, MaxFieldType))));
    }
    return def;
}

QCborMap DefinitionValue(const ReportDefinition &report)
{
    QCborMap map;
    map[QLatin1String("title")] = report.title;
    QCborMap page;
    page[QLatin1String("w")] = report.page.paperMm.width();
    page[QLatin1String("h")] = report.page.paperMm.height();
    page[QLatin1String("land")] = report.page.landscape;
    page[QLatin1String("ml")] = report.page.leftMm;
    page[QLatin1String("mt")] = report.page.topMm;
    page[QLatin1String("mr")] = report.page.rightMm;
    page[QLatin1String("mb")] = report.page.bottomMm;
    page[QLatin1String("cols")] = report.page.columns;
    page[QLatin1String("cs")] = report.page.columnSpaceMm;
    map[QLatin1String("page")] = page;
    map[QLatin1String("units")] = int(report.units);
    map[QLatin1String("ruler")] = report.showRuler;
    map[QLatin1String("empty")] = report.printIfEmpty;
    map[QLatin1String("fph")] = report.firstPageHeader;
    map[QLatin1String("lpf")] = report.lastPageFooter;
    map[QLatin1String("ds")] = report.dataSet;
    QCborArray bands;
    for (const ReportBand &band : report.bands)
        bands.append(BandValue(band));
    map[QLatin1String("bands")] = bands;
    QCborArray sets;
    for (const DataSetDef &def : report.dataSets)
        sets.append(DataSetValue(def));
    map[QLatin1String("sets")] = sets;
    return map;
}

ReportDefinition ReadDefinition(const QCborMap &map)
{
    ReportDefinition report;
    report.title = Text(map, QLatin1String("title"));
    // Map throws when the page is missing, so the page map is mandatory even though each entry in
    // it has a default.
    const QCborMap page = Map(map.value(QLatin1String("page")), QStringLiteral("la página"));
    // The default paper is US Letter, 215.9 by 279.4 mm. Sides from 10 to 5000 mm are accepted.
    report.page.paperMm =
        QSizeF(Number(page, QLatin1String("w"), 215.9, 10, 5000), Number(page, QLatin1String("h"), 279.4, 10, 5000));
    report.page.landscape = Flag(page, QLatin1String("land"), false);
    report.page.leftMm = Number(page, QLatin1String("ml"), 10, 0, 1000);
    report.page.topMm = Number(page, QLatin1String("mt"), 10, 0, 1000);
    report.page.rightMm = Number(page, QLatin1String("mr"), 10, 0, 1000);
    report.page.bottomMm = Number(page, QLatin1String("mb"), 10, 0, 1000);
    report.page.columns = Whole(page, QLatin1String("cols"), 1, 1, 20);
    report.page.columnSpaceMm = Number(page, QLatin1String("cs"), 0, 0, 1000);
    report.units = Choice(map, QLatin1String("units"), MeasureUnits::Millimetres, MeasureUnits::Characters);
    report.showRuler = Flag(map, QLatin1String("ruler"), true);
    report.printIfEmpty = Flag(map, QLatin1String("empty"), true);
    report.firstPageHeader = Flag(map, QLatin1String("fph"), true);
    report.lastPageFooter = Flag(map, QLatin1String("lpf"), true);
    report.dataSet = Text(map, QLatin1String("ds"));
    for (const auto &band : Array(map, QLatin1String("bands")))
        report.bands.push_back(ReadBand(band));
    for (const auto &set : Array(map, QLatin1String("sets")))
        report.dataSets.push_back(ReadDataSet(set));
    return report;
}

// Eight characters plus the terminator fill the nine bytes that Frame expects. The CR LF at the
// end is altered by a transfer that converts line endings, so such a file already fails the magic
// test.
const char DesignMagic[9] = "TVRQR2\r\n";
const char PagesMagic[9] = "TVRQRP\r\n";
const char ElementsMagic[9] = "TVRELM\r\n";

// Pictures are kept in a shared list and items refer to them by index. The lookup uses the address
// of the bytes, not their content: copies of a QByteArray share one buffer, so a logo repeated on
// 50 pages is stored once, while equal bytes in separate buffers are stored twice. The report must
// stay unchanged while it is saved, as the addresses serve as keys.
QCborMap ItemValue(const PreparedItem &item, QCborArray &pictures, QHash<const char *, int> &pictureIndex)
{
    QCborMap map;
    map[QLatin1String("k")] = int(item.kind);
    map[QLatin1String("r")] = RectValue(item.rect);
    // Here and for fill, frame and offset, an empty or default value is left out, and ReadItem
    // fills it in again.
    if (!item.text.isEmpty())
        map[QLatin1String("t")] = item.text;
    map[QLatin1String("f")] = item.font;
    map[QLatin1String("a")] = int(item.alignment);
    map[QLatin1String("c")] = ColourValue(item.color);
    if (item.fill)
        map[QLatin1String("fill")] = true;
    if (item.frame.Any())
        map[QLatin1String("fr")] = FrameValue(item.frame);
    if (item.kind == PreparedItem::Kind::Shape) {
        map[QLatin1String("shp")] = int(item.shape);
        map[QLatin1String("pc")] = ColourValue(item.penColor);
        map[QLatin1String("pw")] = item.penWidth;
        map[QLatin1String("ps")] = int(item.penStyle);
        map[QLatin1String("bs")] = int(item.brushStyle);
    }
    if (item.kind == PreparedItem::Kind::Picture) {
        auto found = pictureIndex.find(item.picture.constData());
        if (found == pictureIndex.end()) {
            // The size before appending is the index the picture will get: with 3 stored, the new
            // one becomes 3.
            found = pictureIndex.insert(item.picture.constData(), int(pictures.size()));
            pictures.append(item.picture);
        }
        map[QLatin1String("pic")] = *found;
        map[QLatin1String("sp")] = item.stretchPicture;
        map[QLatin1String("cp")] = item.centerPicture;
    }
    if (item.offset != 0)
        map[QLatin1String("o")] = item.offset;
    return map;
}

PreparedItem ReadItem(const QCborValue &value, const QCborArray &pictures, int fonts)
{
    const QCborMap map = Map(value, QStringLiteral("un objeto de la página"));
    PreparedItem item;
    item.kind = Choice(map, QLatin1String("k"), PreparedItem::Kind::Text, PreparedItem::Kind::RichText);
    item.rect = Rect(map, QLatin1String("r"));
    item.text = Text(map, QLatin1String("t"));
    // The font must be an index into the list already read: with 3 fonts, 0 to 2 are accepted.
    item.font = Whole(map, QLatin1String("f"), 0, 0, std::max(0, fonts - 1));
    item.alignment = Qt::Alignment(Whole(map, QLatin1String("a"), int(Qt::AlignLeft), 0, 0xFFFF) & AlignmentMask);
    item.color = Colour(map, QLatin1String("c"), Qt::black);
    item.fill = Flag(map, QLatin1String("fill"), false);
    item.frame = ReadFrame(map, QLatin1String("fr"));
    item.shape = Choice(map, QLatin1String("shp"), ShapeKind::Rectangle, ShapeKind::LeftRightLines);
    item.penColor = Colour(map, QLatin1String("pc"), Qt::black);
    item.penWidth = Number(map, QLatin1String("pw"), 1, 0, 100);
    item.penStyle = Qt::PenStyle(Whole(map, QLatin1String("ps"), int(Qt::SolidLine), 0, MaxPenStyle));
    item.brushStyle = Qt::BrushStyle(Whole(map, QLatin1String("bs"), int(Qt::NoBrush), 0, MaxBrushStyle));
    if (item.kind == PreparedItem::Kind::Picture) {
        // A missing index becomes -1 and is refused below. With no pictures the upper limit is -1
        // too, so no index can pass.
        const int index = Whole(map, QLatin1String("pic"), -1, -1, int(pictures.size()) - 1);
        if (index < 0 || !pictures[index].isByteArray())
            throw Bad(QStringLiteral("una imagen no es válida"));
        item.picture = pictures[index].toByteArray();
    }
    item.stretchPicture = Flag(map, QLatin1String("sp"), false);
    item.centerPicture = Flag(map, QLatin1String("cp"), false);
    item.offset = Number(map, QLatin1String("o"), 0, 0, MaxCoordinate);
    return item;
}

// Runs the reader and turns Bad into a FileError with the path added, so Bad does not leave the
// load functions. Other exceptions pass through, and ReadWhole is called outside because its
// errors already name the path.
template <typename Read>
auto Guard(const QString &path, Read &&read)
{
    try {
        return read();
    } catch (const Bad &bad) {
        throw FileError(QStringLiteral("No fue posible leer el archivo %1: %2.").arg(path, bad.Why()));
    }
}

} // namespace

void SaveReportDefinition(const ReportDefinition &report, const QString &path, bool backup)
{
    const QByteArray bytes = Frame(DesignMagic, ReportFileVersion, DefinitionValue(report));
    if (backup && QFileInfo::exists(path)) {
        const QFileInfo info(path);
        // completeBaseName() drops only the last suffix, so ventas.enero.rep is backed up as
        // ventas.enero.BAK in the same directory.
        const QString copy = info.dir().filePath(info.completeBaseName() + QStringLiteral(".BAK"));
        // QFile::copy does not overwrite, so an earlier backup has to go first. If the copy fails,
        // the exception comes before WriteWhole and the current design is still there.
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            throw FileError(QStringLiteral("No fue posible escribir la copia de respaldo %1.").arg(copy));
    }
    WriteWhole(path, bytes);
}

ReportDefinition LoadReportDefinition(const QString &path)
{
    const QByteArray bytes = ReadWhole(path);
    return Guard(path, [&] {
        return ReadDefinition(Unframe(bytes, DesignMagic, ReportFileVersion, QStringLiteral("diseño de reporte")));
    });
}

void SavePreparedReport(const PreparedReport &report, const QString &path)
{
    QCborMap map;
    map[QLatin1String("title")] = report.title;
    QCborArray fonts;
    for (const TextStyle &style : report.fonts)
        fonts.append(StyleValue(style));
    map[QLatin1String("fonts")] = fonts;
    QCborArray pictures;
    QHash<const char *, int> pictureIndex;
    QCborArray pages;
    for (const PreparedPage &page : report.pages) {
        QCborMap pageMap;
        pageMap[QLatin1String("w")] = page.size.width();
        pageMap[QLatin1String("h")] = page.size.height();
        QCborArray items;
        for (const PreparedItem &item : page.items)
            items.append(ItemValue(item, pictures, pictureIndex));
        pageMap[QLatin1String("i")] = items;
        pages.append(pageMap);
    }
    // Stored only after all pages are done, because ItemValue fills the list and the map takes a
    // copy.
    map[QLatin1String("pics")] = pictures;
    map[QLatin1String("pages")] = pages;
    WriteWhole(path, Frame(PagesMagic, PreparedFileVersion, map));
}

PreparedReport LoadPreparedReport(const QString &path)
{
    const QByteArray bytes = ReadWhole(path);
    return Guard(path, [&] {
        const QCborMap map = Unframe(bytes, PagesMagic, PreparedFileVersion, QStringLiteral("reporte preparado"));
        PreparedReport report;
        report.title = Text(map, QLatin1String("title"));
        // Fonts and pictures come before the pages, since ReadItem checks each item's indexes
        // against them.
        for (const auto &font : Array(map, QLatin1String("fonts")))
            report.fonts.push_back(ReadStyle(font));
        const QCborArray pictures = Array(map, QLatin1String("pics"));
        for (const auto &pageValue : Array(map, QLatin1String("pages"))) {
            const QCborMap pageMap = Map(pageValue, QStringLiteral("una página"));
            PreparedPage page;
            page.size = QSizeF(Number(pageMap, QLatin1String("w"), 0, 10, MaxCoordinate),
                               Number(pageMap, QLatin1String("h"), 0, 10, MaxCoordinate));
            const QCborArray items = Array(pageMap, QLatin1String("i"));
            page.items.reserve(size_t(items.size()));
            for (const auto &item : items)
                page.items.push_back(ReadItem(item, pictures, int(report.fonts.size())));
            report.pages.push_back(std::move(page));
        }
        // A prepared report without pages is refused, so callers can rely on a first page.
        if (report.pages.empty())
            throw Bad(QStringLiteral("no tiene páginas"));
        return report;
    });
}

// Uses the element layout of design files, and therefore their version number, but its own magic,
// so a design file's bytes are not taken for clipboard elements or the other way round.
QByteArray EncodeElements(const std::vector<ReportElement> &elements)
{
    QCborArray array;
    for (const ReportElement &element : elements)
        array.append(ElementValue(element));
    QCborMap map;
    map[QLatin1String("e")] = array;
    return Frame(ElementsMagic, ReportFileVersion, map);
}

// Empty or foreign bytes fail in Unframe and reach the caller as FileError, so pasting code has to
// expect it. The text given to Guard takes the place of a path and completes the sentence in its
// message.
std::vector<ReportElement> DecodeElements(const QByteArray &bytes)
{
    return Guard(QStringLiteral("del portapapeles"), [&] {
        const QCborMap map = Unframe(bytes, ElementsMagic, ReportFileVersion, QStringLiteral("elementos"));
        std::vector<ReportElement> elements;
        for (const auto &element : Array(map, QLatin1String("e")))
            elements.push_back(ReadElement(element));
        return elements;
    });
}

} // namespace tavrin
