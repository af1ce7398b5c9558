#pragma once

#include "platform/core/Export.h"
#include "platform/data/FieldDef.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

namespace tavrin {

/// Positions and sizes of a report are in design units: pixels of a 96 dpi screen at zoom 100.
inline constexpr double UnitsPerInch = 96.0;
inline constexpr double UnitsPerMm = UnitsPerInch / 25.4;

/// The order of the values is stored in report files; append only.
enum class BandType : quint8 {
    Title,
    PageHeader,
    ColumnHeader,
    Detail,
    SubDetail,
    Child,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter,
};

/// The order of the values is stored in report files; append only.
enum class ElementKind : quint8 {
    Label,
    Memo,
    DataField,
    Expression,
    SystemField,
    Shape,
    Image,
    DataImage,
    RichText,
    DataRichText,
    Chart,
};

enum class SystemData : quint8 { Date, Time, DateTime, DetailCount, DetailNumber, PageNumber, ReportTitle };
enum class ShapeKind : quint8 { Rectangle, Circle, HorizontalLine, VerticalLine, TopBottomLines, LeftRightLines };
enum class MeasureUnits : quint8 { Millimetres, Inches, Characters };

struct ElementFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    QColor color = Qt::black;
    double width = 1;
    Qt::PenStyle style = Qt::SolidLine;

    [[nodiscard]] bool Any() const { return left || top || right || bottom; }
    friend bool operator==(const ElementFrame &, const ElementFrame &) = default;
};

struct TextStyle {
    QString family = QStringLiteral("Arial");
    /// In points.
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    /// The font for a 96 dpi device; `scale` multiplies its size.
    [[nodiscard]] QFont Font(double scale = 1) const;
    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

/// One element of a band. Which members count depends on the kind.
struct TAVRIN_API ReportElement {
    ElementKind kind = ElementKind::Label;
    QString name;
    /// Within the band.
    QRectF rect;
    /// A label's caption, a memo's lines, an expression, the HTML of rich text, a system field's leading text.
    QString text;
    /// Data kinds: the dataset's name and the field; an empty dataset is the report's own.
    QString dataSet;
    QString field;
    /// A number or date pattern for data fields and expressions.
    QString format;
    SystemData system = SystemData::Date;
    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    double penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brushColor = Qt::white;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
    /// An image's encoded picture (PNG, BMP, JPEG).
    QByteArray picture;
    bool stretchPicture = false;
    bool centerPicture = false;
    TextStyle font;
    Qt::Alignment alignment = Qt::AlignLeft;
    /// The width follows the text.
    bool autoSize = false;
    /// The height grows to hold the whole text, and the band with it.
    bool autoStretch = false;
    bool wordWrap = true;
    /// When the height follows the font, the bottom edge stays where it is instead of the top.
    bool fixBottom = false;
    /// Moves down as far as an element above it grows.
    bool shiftDown = true;
    /// A memo's text carries simple HTML tags, which are rendered.
    bool htmlTags = false;
    bool transparent = true;
    QColor color = Qt::white;
    /// Sums, counts and the like start again after each printing.
    bool resetAfterPrint = false;
    ElementFrame frame;

    [[nodiscard]] bool IsText() const;
    [[nodiscard]] bool HasData() const;
    /// Makes the element as wide as its text in its font, as an element that sizes itself prints.
    void FitWidthToText();
};

struct TAVRIN_API ReportBand {
    QString name;
    BandType type = BandType::Detail;
    double height = 20;
    std::vector<ReportElement> elements;
    /// The band grows with its stretching elements.
    bool stretch = true;
    bool forceNewPage = false;
    /// A group header's value: whenever it changes, the group ends and another begins.
    QString expression;
    /// A sub-detail's dataset, whose rows follow the report's row.
    QString dataSet;
    /// A child band follows this band; a group footer closes this group header.
    QString parent;
    ElementFrame frame;
};

/// A dataset that a report file keeps: who serves its rows and with what statement. The host makes the live dataset.
struct TAVRIN_API DataSetDef {
    QString name;
    QString provider;
    QString commandText;
    /// Another dataset of the report whose row this one follows, and the fields that link them ("A;B").
    QString masterSource;
    QString masterFields;
    QString indexFields;
    std::vector<std::pair<QString, FieldType>> params;
};

struct TAVRIN_API PageSetup {
    /// Portrait width and height.
    QSizeF paperMm{215.9, 279.4};
    bool landscape = false;
    double leftMm = 10;
    double topMm = 10;
    double rightMm = 10;
    double bottomMm = 10;
    int columns = 1;
    double columnSpaceMm = 0;

    /// The page as printed, in design units.
    [[nodiscard]] QSizeF PageSize() const;
    /// The width of the bands.
    [[nodiscard]] double BandWidth() const;
    [[nodiscard]] double ColumnWidth() const;
    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};

struct PaperSize {
    const char *name;
    QSizeF mm;
};
/// The papers that the page set-up offers, by their Spanish names.
[[nodiscard]] TAVRIN_API const std::vector<PaperSize> &PaperSizes();

/// A whole report: page, bands in any order, and the datasets it reads.
struct TAVRIN_API ReportDefinition {
    QString title;
    PageSetup page;
    MeasureUnits units = MeasureUnits::Millimetres;
    bool showRuler = true;
    bool printIfEmpty = true;
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    /// The dataset whose rows the detail band prints.
    QString dataSet;
    std::vector<ReportBand> bands;
    std::vector<DataSetDef> dataSets;

    [[nodiscard]] ReportBand *FindBand(const QString &name);
    [[nodiscard]] const ReportBand *FindBand(const QString &name) const;
    [[nodiscard]] const ReportBand *FirstBand(BandType type) const;
    [[nodiscard]] ReportElement *FindElement(const QString &name);
    [[nodiscard]] DataSetDef *FindDataSet(const QString &name);
    /// Whether a band, an element or a dataset is named so, in any case.
    [[nodiscard]] bool NameInUse(const QString &name) const;
    /// The prefix followed by the first number from 1 that no band, element or dataset uses.
    [[nodiscard]] QString FreeName(const QString &prefix) const;
};

/// An element with its text at its place, in the report's default font at that size.
[[nodiscard]] TAVRIN_API ReportElement TextElement(ElementKind kind, const QString &text, QRectF rect, double size = 8,
                                                   bool bold = false);

/// Where a band of that type stands on a page, from the top; bands of one rank keep their order.
[[nodiscard]] TAVRIN_API int PageRank(BandType type);

/// The Spanish name of a kind, as the designer shows it.
[[nodiscard]] TAVRIN_API QString ElementKindName(ElementKind kind);
[[nodiscard]] TAVRIN_API QString BandTypeName(BandType type);
[[nodiscard]] TAVRIN_API QString SystemDataName(SystemData data);
[[nodiscard]] TAVRIN_API QString ShapeKindName(ShapeKind shape);

} // namespace tavrin
