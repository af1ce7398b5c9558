/*
 * Lays a report definition out over pages, turning its bands and the rows of its data sets into
 * positioned items. The engine compiles the expressions once, opens a page and walks the main data
 * set. For a band, LayBand works out texts and sizes, and Place then puts the result on the page,
 * moves it to the next column or page, or splits it. Expressions read fields and page counters
 * back through the engine itself. The layout shares one position, y_, with its limits, which
 * OpenPage must set before any band is placed.
 */
#include "platform/report/Layout.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Text.h"
#include "platform/data/DataSet.h"
#include "platform/data/QuietWalk.h"
#include "platform/report/Expression.h"
#include "platform/report/RichTextDocument.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace tavrin {

namespace {

// Slack for comparing positions that were added up from fractions, so that a band which just fills
// the room left is not sent to the next page by a rounding error.
constexpr double Epsilon = 0.01;

/// A band laid out but not yet placed: items relative to the band's top left corner.
struct Laid {
    // Runs parallel to breaks: Push appends to both, and Split relies on items[i] and breaks[i]
    // belonging together. Items that are not rich text have an empty list there.
    std::vector<PreparedItem> items;
    /// For rich text items, where their text may be cut, in the document's own coordinates.
    std::vector<std::vector<double>> breaks;
    double height = 0;
};

// A font as measured for this report. The index is its number in the output, which the text items
// carry instead of the font.
struct Metrics {
    QFont font;
    // QFontMetricsF has no default constructor, so it starts with the default font until MetricsOf
    // replaces it.
    QFontMetricsF metrics{QFont()};
    double lineHeight = 0;
    int index = 0;
};

// A piece of a memo: literal text, then the value of an expression if there is one. "Total:
// [SUM(X)] units" becomes "Total: " with SUM(X), followed by " units" alone.
struct Segment {
    QString literal;
    std::optional<ReportExpression> expression;
};

/// What is worked out once per element rather than once per row.
struct ElementCache {
    // Points into metrics_. Compile sets it for every element, and LayBand and Emit read it
    // without a check.
    const Metrics *metrics = nullptr;
    std::optional<ReportExpression> expression;
    std::vector<Segment> segments;
    TField *field = nullptr;
    // Tells a field that was looked up and not found, which leaves a null pointer, from one that
    // was not looked up yet.
    bool fieldLooked = false;
};

// Whether Split should keep the item whole on one page. Boxes and rich text, which may run on over
// a page break, give false.
[[nodiscard]] bool Atomic(const PreparedItem &item)
{
    return item.kind == PreparedItem::Kind::Text || item.kind == PreparedItem::Kind::Shape
           || item.kind == PreparedItem::Kind::Picture;
}

// Serves as the scope of its own expressions, so a text sees the row, page and column that are
// current when LayBand evaluates it. It holds references to the report and the context and
// pointers to bands and elements, so these must stay alive and in place while it works. An engine
// is good for one Run, which moves the output out.
class Engine : public ExpressionScope {
public:
    Engine(const ReportDefinition &report, const ReportContext &context) : report_(report), context_(context)
    {
        out_.title = report.title;
        pageSize_ = report.page.PageSize();
        left_ = report.page.leftMm * UnitsPerMm;
        top_ = report.page.topMm * UnitsPerMm;
        bottom_ = pageSize_.height() - report.page.bottomMm * UnitsPerMm;
        columns_ = std::max(1, report.page.columns);
        columnWidth_ = report.page.ColumnWidth();
        columnStep_ = columnWidth_ + report.page.columnSpaceMm * UnitsPerMm;
    }

    // Compiles before it looks at the data, so a wrong expression raises its error even when there
    // are no rows. With neither rows nor printIfEmpty the result has no pages at all.
    PreparedReport Run()
    {
        Compile();
        main_ = FindDataSet(report_.dataSet);
        const bool hasRows = main_ && main_->Active() && !main_->IsEmpty();
        if (!hasRows && !report_.printIfEmpty)
            return std::move(out_);
        // main_ must be known by now, because the title and headers printed here may read its
        // fields.
        OpenPage();
        // An open data set drives the details, and prints none if it is empty. When no data set
        // has the report's name for it, the detail prints once; when the data set is there but
        // closed, no detail prints.
        if (main_ && main_->Active())
            WalkRows();
        else if (!main_)
            PrintDataBand(report_.FirstBand(BandType::Detail));
        for (size_t level = groups_.size(); level-- > 0;)
            if (groupOpen_)
                PrintGroupFooter(level);
        // The summary takes the full width of the page rather than a column, so if it lacks room
        // it goes to a new page and not to the next column.
        if (const ReportBand *summary = report_.FirstBand(BandType::Summary))
            PrintWithChildren(*summary, false);
        ClosePage(true);
        // out_ is a member, so a plain return would copy the whole report.
        return std::move(out_);
    }

    std::optional<QVariant> Field(const QString &dataSet, const QString &name) const override
    {
        TField *field = ResolveField(dataSet, name);
        if (!field)
            return std::nullopt;
        return field->Value();
    }

    // Built-in names win over variables of the host and match in any letter case, while the host
    // receives the name as it was written. Dates and times come from context_.now, so they stay
    // the same on every page however long the layout takes.
    std::optional<QVariant> Variable(const QString &name) const override
    {
        const QString upper = name.toUpper();
        if (upper == u"PAGENUMBER" || upper == u"PAGE")
            return QVariant(double(pageNumber_));
        if (upper == u"COLUMNNUMBER")
            return QVariant(double(column_ + 1));
        if (upper == u"REPORTTITLE")
            return QVariant(report_.title);
        if (upper == u"DATE")
            return QVariant::fromValue(context_.now.DatePart());
        if (upper == u"TIME")
            return QVariant::fromValue(context_.now.TimePart());
        if (upper == u"NOW")
            return QVariant::fromValue(context_.now);
        if (upper == u"DETAILNUMBER" || upper == u"LINE")
            return QVariant(double(detailNumber_));
        if (context_.variables)
            return context_.variables(name);
        return std::nullopt;
    }

private:
    // ---- preparation ------------------------------------------------------------------------------------------

    TDataSet *FindDataSet(const QString &name) const
    {
        for (const auto &[key, dataSet] : context_.dataSets)
            if (dataSet && key.compare(name, Qt::CaseInsensitive) == 0)
                return dataSet;
        return nullptr;
    }

    // A name without a data set is looked for in the main one first and then in the others in the
    // context's order; the first match wins. Misses are cached too, as null, so a data set must be
    // active before its fields are first asked for: the answer is not worked out again.
    TField *ResolveField(const QString &dataSet, const QString &name) const
    {
        const QString key = dataSet.toUpper() + u'.' + name.toUpper();
        auto found = fieldCache_.find(key);
        if (found != fieldCache_.end())
            return found->second;
        TField *field = nullptr;
        if (!dataSet.isEmpty()) {
            if (TDataSet *set = FindDataSet(dataSet); set && set->Active())
                field = set->FindField(name);
        } else {
            if (main_ && main_->Active())
                field = main_->FindField(name);
            for (const auto &entry : context_.dataSets)
                if (!field && entry.second && entry.second->Active())
                    field = entry.second->FindField(name);
        }
        fieldCache_.emplace(key, field);
        return field;
    }

    // Measures each font once. The map keeps its entries in place as it grows, and the pointers in
    // cache_ depend on that; a container that moves its entries would break them.
    const Metrics &MetricsOf(const TextStyle &style)
    {
        const int index = out_.FontIndex(style);
        auto found = metrics_.find(index);
        if (found == metrics_.end()) {
            Metrics m;
            m.font = style.Font();
            // Wrap gives the same device to its text layout, so that a width measured here agrees
            // with a line broken there.
            m.metrics = QFontMetricsF(m.font, &MeasureDevice());
            m.lineHeight = m.metrics.lineSpacing();
            m.index = index;
            found = metrics_.emplace(index, std::move(m)).first;
        }
        return found->second;
    }

    // Splits a memo at its bracketed expressions. Brackets whose content does not compile stay in
    // the text as written, and so does an opening bracket that is never closed. The result always
    // has a segment: an empty text gives one with an empty literal.
    static std::vector<Segment> Segments(const QString &text)
    {
        std::vector<Segment> segments;
        QString literal;
        qsizetype at = 0;
        while (at < text.size()) {
            const qsizetype open = text.indexOf(u'[', at);
            if (open < 0) {
                literal += text.mid(at);
                break;
            }
            const qsizetype close = text.indexOf(u']', open + 1);
            if (close < 0) {
                literal += text.mid(at);
                break;
            }
            literal += text.mid(at, open - at);
            try {
                // If this raises, the literal has been neither pushed nor cleared, so the catch
                // goes on adding to the same text.
                ReportExpression expression(text.mid(open + 1, close - open - 1));
                segments.push_back({literal, std::move(expression)});
                literal.clear();
            } catch (const ConversionError &) {
                literal += text.mid(open, close - open + 1);
            }
            at = close + 1;
        }
        if (!literal.isEmpty() || segments.empty())
            segments.push_back({literal, std::nullopt});
        return segments;
    }

    // Prepares all that depends on the design alone: caches, aggregates, child bands, sub-details
    // and groups. It has to finish before the first band is laid out. An error in an expression
    // element or a group is raised again with the name of its element or band.
    void Compile()
    {
        for (const ReportBand &band : report_.bands) {
            for (const ReportElement &element : band.elements) {
                // The map does not move its values when it grows, so the pointers that aggregates_
                // takes into this entry stay valid.
                ElementCache &cache = cache_[&element];
                cache.metrics = &MetricsOf(element.font);
                try {
                    if (element.kind == ElementKind::Expression)
                        cache.expression.emplace(element.text);
                    else if (element.kind == ElementKind::Memo && !element.htmlTags)
                        cache.segments = Segments(element.text);
                } catch (const ConversionError &error) {
                    throw ConversionError(
                        QStringLiteral("Error en el elemento %1 de la banda %2: %3")
                            .arg(element.name.isEmpty() ? ElementKindName(element.kind) : element.name, band.name,
                                 error.Message()));
                }
                // The pointers are taken once the cache entry is complete; replacing its segments
                // later would leave them dangling.
                if (cache.expression && cache.expression->Aggregates())
                    aggregates_.push_back({&*cache.expression, &band, &element});
                for (Segment &segment : cache.segments)
                    if (segment.expression && segment.expression->Aggregates())
                        aggregates_.push_back({&*segment.expression, &band, &element});
            }
            // The key is in capitals so that a child finds its parent in any letter case. Children
            // of one parent print in the order of the report's bands.
            if (band.type == BandType::Child && !band.parent.isEmpty())
                children_[band.parent.toUpper()].push_back(&band);
            if (band.type == BandType::SubDetail)
                subDetails_.push_back(&band);
        }
        // The order of the group headers in the report sets the levels: the first is level 0, the
        // outermost.
        for (const ReportBand &band : report_.bands) {
            if (band.type != BandType::GroupHeader)
                continue;
            Group group;
            group.header = &band;
            try {
                group.expression.emplace(band.expression);
            } catch (const ConversionError &error) {
                throw ConversionError(
                    QStringLiteral("Error en la expresión de la banda %1: %2").arg(band.name, error.Message()));
            }
            // A footer belongs to the group whose header it names as its parent. If several name
            // the same one, the last is used.
            for (const ReportBand &footer : report_.bands)
                if (footer.type == BandType::GroupFooter && footer.parent.compare(band.name, Qt::CaseInsensitive) == 0)
                    group.footer = &footer;
            groups_.push_back(std::move(group));
        }
    }

    // ---- rows -------------------------------------------------------------------------------------------------

    std::vector<QVariant> GroupValues() const
    {
        std::vector<QVariant> values;
        values.reserve(groups_.size());
        for (const Group &group : groups_)
            values.push_back(group.expression->Evaluate(*this));
        return values;
    }

    // Gives the outermost level whose value changed, or the number of groups when none did. The
    // levels inside it need no comparison, since they close along with it.
    static size_t FirstChange(const std::vector<QVariant> &a, const std::vector<QVariant> &b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (!(a[i] == b[i]))
                return i;
        return a.size();
    }

    // Prints the details with their groups, looking one row ahead to see which groups end. A row
    // is added to the aggregates after the group headers and before the detail, so a running SUM
    // in the detail includes its own row.
    void WalkRows()
    {
        const QuietWalk walk(*main_);
        KeepAlive alive;
        detailCount_ = main_->RecordCount();
        const ReportBand *detail = report_.FirstBand(BandType::Detail);
        std::vector<QVariant> current;
        // The groups from this level inward begin at the row under the cursor.
        size_t openFrom = 0;
        for (main_->First(); !main_->Eof(); main_->Next()) {
            alive.Tick();
            if (openFrom < groups_.size()) {
                // These values are kept until a group closes, since all the rows of a group share
                // them.
                current = GroupValues();
                for (size_t level = openFrom; level < groups_.size(); ++level)
                    PrintWithChildren(*groups_[level].header, true);
                groupOpen_ = true;
                openFrom = groups_.size();
            }
            ++detailNumber_;
            for (const Aggregated &aggregate : aggregates_)
                aggregate.expression->Accumulate(*this);
            PrintDataBand(detail);
            for (const ReportBand *band : subDetails_)
                PrintSubDetail(*band);
            if (groups_.empty())
                continue;
            // The footers print while the cursor still stands on the group's last row.
            size_t closing = 0;
            const int next = main_->Position() + 1;
            if (next < main_->RowCount()) {
                std::vector<QVariant> following;
                {
                    // The braces end the peek before a footer prints, so that footers read the
                    // last row of their group and not the first of the next.
                    const TDataSet::Peek peek(*main_, next);
                    following = GroupValues();
                }
                // With groups by country and city, going from (Peru, Lima) to (Peru, Cusco) gives
                // 1: the city's footer prints now and the next city's header on the next pass,
                // while the country stays open. Going from (Peru, Lima) to (Chile, Lima) gives 0,
                // and both levels close.
                closing = FirstChange(current, following);
                if (closing < groups_.size()) {
                    // Inner groups close before outer ones. The test comes before the decrement,
                    // so with two groups a closing of 1 prints level 1 alone, and a closing of 0
                    // prints levels 1 and 0.
                    for (size_t level = groups_.size(); level-- > closing;)
                        PrintGroupFooter(level);
                    openFrom = closing;
                }
            } else {
                // There is no following row to compare with, so every group closes. Clearing
                // groupOpen_ afterwards keeps Run from printing the same footers again.
                for (size_t level = groups_.size(); level-- > 0;)
                    PrintGroupFooter(level);
                groupOpen_ = false;
            }
        }
    }

    // Totals in the footer start again once they are printed, so that the next group counts only
    // its own rows. Aggregates of other bands, such as the summary, run on.
    void PrintGroupFooter(size_t level)
    {
        if (const ReportBand *footer = groups_[level].footer) {
            PrintWithChildren(*footer, true);
            for (const Aggregated &aggregate : aggregates_)
                if (aggregate.band == footer)
                    aggregate.expression->Reset();
        }
    }

    void PrintDataBand(const ReportBand *band)
    {
        if (band)
            PrintWithChildren(*band, true);
    }

    // Prints the band for each row of another data set, once per main row. The main data set is
    // refused, because walking it here would move the cursor that WalkRows depends on.
    void PrintSubDetail(const ReportBand &band)
    {
        TDataSet *rows = FindDataSet(band.dataSet);
        if (!rows || !rows->Active() || rows == main_)
            return;
        const QuietWalk walk(*rows);
        for (rows->First(); !rows->Eof(); rows->Next())
            PrintWithChildren(band, true);
    }

    void PrintWithChildren(const ReportBand &band, bool inColumns, int depth = 0)
    {
        // Nothing has been placed yet on a fresh page or column, so a break there would only leave
        // it empty.
        if (band.forceNewPage && !freshPage_)
            NewPage();
        Place(LayBand(band, inColumns ? columnWidth_ : report_.page.BandWidth()), inColumns);
        // The reset waits until the band has been laid out, because LayBand reads the totals.
        for (const Aggregated &aggregate : aggregates_)
            if (aggregate.band == &band && aggregate.element->resetAfterPrint)
                aggregate.expression->Reset();
        // Ends the recursion when bands name each other as parents: a band that is its own only
        // child prints 18 times, at depths 0 to 17.
        if (depth > 16)
            return;
        auto found = children_.find(band.name.toUpper());
        if (found != children_.end())
            for (const ReportBand *child : found->second)
                PrintWithChildren(*child, inColumns, depth + 1);
    }

    // ---- laying a band out ----------------------------------------------------------------------------------

    QString TextOf(const ReportElement &element, ElementCache &cache) const
    {
        switch (element.kind) {
        case ElementKind::Label:
            return element.text;
        case ElementKind::Memo: {
            // Compile makes no segments for a memo with html tags, so brackets in it are kept as
            // they stand.
            if (element.htmlTags)
                return element.text;
            QString text;
            for (const Segment &segment : cache.segments) {
                text += segment.literal;
                if (segment.expression)
                    text += ReportValueText(segment.expression->Evaluate(*this), element.format);
            }
            return text;
        }
        case ElementKind::DataField:
        case ElementKind::DataRichText: {
            TField *field = FieldOf(element, cache);
            if (!field)
                return {};
            if (!element.format.isEmpty())
                return ReportValueText(field->Value(), element.format);
            // Without a pattern, a data field shows the text as the field formats it, while rich
            // text takes the raw value with its markup.
            return element.kind == ElementKind::DataField ? field->DisplayText() : field->Value().toString();
        }
        case ElementKind::Expression:
            return ReportValueText(cache.expression->Evaluate(*this), element.format);
        case ElementKind::SystemField:
            return element.text + SystemText(element.system);
        case ElementKind::RichText:
            return element.text;
        default:
            return {};
        }
    }

    TField *FieldOf(const ReportElement &element, ElementCache &cache) const
    {
        if (!cache.fieldLooked) {
            cache.field = ResolveField(element.dataSet, element.field);
            cache.fieldLooked = true;
        }
        return cache.field;
    }

    QString SystemText(SystemData data) const
    {
        switch (data) {
        case SystemData::Date:
            return DateToText(context_.now);
        case SystemData::Time:
            return TimeToText(context_.now);
        case SystemData::DateTime:
            return DateTimeToText(context_.now);
        case SystemData::DetailCount:
            return QString::number(detailCount_);
        case SystemData::DetailNumber:
            return QString::number(detailNumber_);
        case SystemData::PageNumber:
            return QString::number(pageNumber_);
        case SystemData::ReportTitle:
            return report_.title;
        }
        return {};
    }

    /// `continued` receives, line by line, whether the paragraph goes on in the next line.
    static QStringList Wrap(const QString &text, const Metrics &metrics, double width,
                            std::vector<bool> *continued = nullptr)
    {
        // A paragraph that fits is taken as it is, which spares the costlier text layout. When
        // continued is given, it gains one entry per line: a paragraph that breaks into three
        // lines adds true, true, false.
        QStringList lines;
        const QStringList paragraphs = WithLineFeeds(text).split(u'\n');
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : paragraphs) {
            if (paragraph.isEmpty() || metrics.metrics.horizontalAdvance(paragraph) <= width) {
                lines.append(paragraph);
                if (continued)
                    continued->push_back(false);
                continue;
            }
            QTextLayout layout(paragraph, metrics.font, &MeasureDevice());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // An element without width still wraps at a width of 1, where the text breaks
                // between characters.
                line.setLineWidth(std::max(1.0, width));
                QString piece = paragraph.mid(line.textStart(), line.textLength());
                while (piece.endsWith(u' '))
                    piece.chop(1);
                lines.append(piece);
                if (continued)
                    continued->push_back(true);
            }
            layout.endLayout();
            // Each line of the paragraph was marked as going on; the last one is put right once
            // the end is known.
            if (continued && !continued->empty())
                continued->back() = false;
        }
        return lines;
    }

    // Gives the first line of the text, without its line break, shortened to the characters that
    // fit. The result is empty when not even one does.
    static QString Cut(const QString &text, const Metrics &metrics, double width)
    {
        QString line = text;
        const qsizetype newline = line.indexOf(u'\n');
        if (newline >= 0)
            line.truncate(newline > 0 && line[newline - 1] == u'\r' ? newline - 1 : newline);
        if (metrics.metrics.horizontalAdvance(line) <= width + Epsilon)
            return line;
        qsizetype low = 0;
        qsizetype high = line.size();
        // Halves the range to find the longest prefix that fits. With 10 characters of which 4
        // fit, it tries 5, 2, 3 and 4. The + 1 rounds up; without it, low = 3 and high = 4 would
        // try 3 for ever.
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (metrics.metrics.horizontalAdvance(line.left(middle)) <= width + Epsilon)
                low = middle;
            else
                high = middle - 1;
        }
        return line.left(low);
    }

    // An element while its band is being sized. The rect starts as designed; grown is the change
    // in height, negative when the element shrank, and shift is how far elements above pushed it
    // down.
    struct Content {
        const ReportElement *element = nullptr;
        QRectF rect;
        double grown = 0;
        double shift = 0;
        QStringList lines;
        /// Per line: the paragraph goes on in the next one, so a justified line fills its width.
        std::vector<bool> continued;
        QString html;
        std::vector<double> breaks;
        QByteArray picture;
        bool rich = false;
    };

    // Works in passes: it sizes each element from its content, then moves elements down, and last
    // emits the items in the band's own order. Nothing goes on the page yet, because Place needs
    // the final height first. Compile must have filled the cache.
    Laid LayBand(const ReportBand &band, double width)
    {
        std::vector<Content> contents;
        contents.reserve(band.elements.size());
        for (const ReportElement &element : band.elements) {
            if (element.kind == ElementKind::Chart)
                continue;
            ElementCache &cache = cache_[&element];
            Content content;
            content.element = &element;
            content.rect = element.rect;
            const Metrics &metrics = *cache.metrics;
            switch (element.kind) {
            case ElementKind::Shape:
                break;
            case ElementKind::Image:
                content.picture = element.picture;
                break;
            case ElementKind::DataImage:
                // Without the field the picture stays empty, and Emit then leaves it out.
                if (TField *field = FieldOf(element, cache))
                    content.picture = field->Value().toByteArray();
                break;
            case ElementKind::RichText:
            case ElementKind::DataRichText:
            case ElementKind::Memo:
                if (element.kind != ElementKind::Memo || element.htmlTags) {
                    content.rich = true;
                    QString html = TextOf(element, cache);
                    // Plain text from the data is escaped and its line breaks become markup; read
                    // as html, its lines would run together.
                    if (element.kind == ElementKind::DataRichText && !Qt::mightBeRichText(html))
                        html = Qt::convertFromPlainText(html);
                    content.html = html;
                    const RichTextDocument document(html, element.font, element.rect.width());
                    // The heights at which BestBreak can end a page without cutting through a
                    // line.
                    content.breaks = document.LineBottoms();
                    if (element.autoStretch || band.stretch)
                        content.rect.setHeight(element.autoStretch ? std::max(element.rect.height(), document.Height())
                                                                   : element.rect.height());
                    break;
                }
                // A memo without html is laid out as plain text by the default case, which must
                // therefore follow directly.
                [[fallthrough]];
            default: {
                const QString text = TextOf(element, cache);
                if (element.autoSize && element.kind != ElementKind::Memo) {
                    const QString line = text.section(u'\n', 0, 0);
                    // A little wider than the text, but not beyond the right edge of the band.
                    content.rect.setWidth(std::min(metrics.metrics.horizontalAdvance(line) + 2,
                                                   std::max(1.0, width - element.rect.left())));
                    // With fixBottom the lower edge stays: an element designed from 10 to 30, with
                    // a line height of 14, ends up from 16 to 30. The top must be set before the
                    // height, which is measured from it.
                    const double height = metrics.lineHeight;
                    if (element.fixBottom)
                        content.rect.setTop(element.rect.bottom() - height);
                    content.rect.setHeight(height);
                    content.lines = QStringList{line};
                } else if (element.kind == ElementKind::Memo || element.autoStretch) {
                    // Only Wrap fills continued. Without word wrap it stays empty, and justified
                    // lines are then set at the left.
                    content.lines = element.wordWrap ? Wrap(text, metrics, content.rect.width(), &content.continued)
                                                     : text.split(u'\n');
                    if (!element.wordWrap)
                        for (QString &line : content.lines)
                            line = Cut(line, metrics, content.rect.width());
                    const double needed = double(content.lines.size()) * metrics.lineHeight;
                    if (element.autoStretch)
                        content.rect.setHeight(std::max(element.rect.height(), needed));
                    else
                        while (!content.lines.isEmpty()
                               && double(content.lines.size()) * metrics.lineHeight > content.rect.height() + Epsilon
                               && content.lines.size() > 1)
                            content.lines.removeLast(); // A memo that does not grow shows what fits.
                } else {
                    content.lines = QStringList{Cut(text, metrics, content.rect.width())};
                }
                break;
            }
            }
            content.grown = content.rect.height() - element.rect.height();
            contents.push_back(std::move(content));
        }

        // Elements below one that grew move down with it, so that nothing is printed over the longer text.
        std::vector<size_t> order(contents.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorting by the designed top makes the shift of the elements above final before it is
        // used for those below. Only indexes are sorted, since contents must keep the band's order
        // for Emit.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return contents[a].element->rect.top() < contents[b].element->rect.top();
        });
        double designedBottom = 0;
        double bottom = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            Content &content = contents[order[i]];
            const QRectF &mine = content.element->rect;
            if (content.element->shiftDown)
                for (size_t j = 0; j < i; ++j) {
                    const Content &above = contents[order[j]];
                    const QRectF &theirs = above.element->rect;
                    const bool overlapX = theirs.left() < mine.right() && mine.left() < theirs.right();
                    // An element pushes this one only if it was designed wholly above it and
                    // shares part of its width. The largest push counts, not the sum: if A grows
                    // 20, and B below it moves 20 and grows 5, then C below both moves 25. An
                    // element that shrank pulls nothing up.
                    if (overlapX && theirs.bottom() <= mine.top() + Epsilon && above.grown + above.shift > 0)
                        content.shift = std::max(content.shift, above.grown + above.shift);
                }
            content.rect.translate(0, content.shift);
            designedBottom = std::max(designedBottom, mine.bottom());
            bottom = std::max(bottom, content.rect.bottom());
        }

        Laid laid;
        laid.height = band.height;
        // The band grows by as much as its content passes the designed bottom, which keeps the
        // margin beneath: a height of 40, a designed bottom of 30 and an actual one of 50 give 60.
        // Without stretch the height stays, even if elements grew.
        if (band.stretch && bottom > designedBottom + Epsilon)
            laid.height = std::max(band.height, band.height + (bottom - std::max(designedBottom, 0.0)));
        if (band.frame.Any()) {
            PreparedItem box;
            box.kind = PreparedItem::Kind::Box;
            box.rect = QRectF(0, 0, width, laid.height);
            box.frame = band.frame;
            Push(laid, std::move(box));
        }
        for (Content &content : contents)
            Emit(laid, content);
        return laid;
    }

    static void Push(Laid &laid, PreparedItem item, std::vector<double> breaks = {})
    {
        laid.items.push_back(std::move(item));
        laid.breaks.push_back(std::move(breaks));
    }

    // Turns a sized element into items. Plain text becomes one item per line, which lets Split
    // part a long memo between two lines.
    void Emit(Laid &laid, Content &content)
    {
        const ReportElement &element = *content.element;
        const Metrics &metrics = *cache_[&element].metrics;
        // The box precedes the content in the list, so that drawing in order puts the fill
        // beneath.
        if (!element.transparent || element.frame.Any()) {
            PreparedItem box;
            box.kind = PreparedItem::Kind::Box;
            box.rect = content.rect;
            box.fill = !element.transparent;
            box.color = element.color;
            box.frame = element.frame;
            Push(laid, std::move(box));
        }
        switch (element.kind) {
        case ElementKind::Shape: {
            PreparedItem shape;
            shape.kind = PreparedItem::Kind::Shape;
            shape.rect = content.rect;
            shape.shape = element.shape;
            shape.penColor = element.penColor;
            shape.penWidth = element.penWidth;
            shape.penStyle = element.penStyle;
            shape.brushStyle = element.brushStyle;
            shape.color = element.brushColor;
            Push(laid, std::move(shape));
            return;
        }
        case ElementKind::Image:
        case ElementKind::DataImage: {
            if (content.picture.isEmpty())
                return;
            PreparedItem picture;
            picture.kind = PreparedItem::Kind::Picture;
            picture.rect = content.rect;
            picture.picture = content.picture;
            picture.stretchPicture = element.stretchPicture;
            picture.centerPicture = element.centerPicture;
            Push(laid, std::move(picture));
            return;
        }
        default:
            break;
        }
        if (content.rich) {
            PreparedItem rich;
            rich.kind = PreparedItem::Kind::RichText;
            rich.rect = content.rect;
            rich.text = content.html;
            rich.font = metrics.index;
            Push(laid, std::move(rich), std::move(content.breaks));
            return;
        }
        const Qt::Alignment horizontal = element.alignment & Qt::AlignHorizontal_Mask;
        double y = content.rect.top();
        for (qsizetype index = 0; index < content.lines.size(); ++index) {
            const QString &line = content.lines[index];
            const bool fills = index < qsizetype(content.continued.size()) && content.continued[size_t(index)];
            // An empty line makes no item but still takes its height below.
            if (!line.isEmpty()) {
                PreparedItem text;
                text.kind = PreparedItem::Kind::Text;
                text.rect = QRectF(content.rect.left(), y, content.rect.width(), metrics.lineHeight);
                text.text = line;
                text.font = metrics.index;
                text.color = element.font.color;
                // The last line of a paragraph stays at the left, as justified text is set.
                text.alignment = horizontal != Qt::AlignJustify ? horizontal : fills ? Qt::AlignJustify : Qt::AlignLeft;
                Push(laid, std::move(text));
            }
            y += metrics.lineHeight;
        }
    }

    // ---- pages ------------------------------------------------------------------------------------------------

    double ColumnLeft(bool inColumns) const { return left_ + (inColumns ? column_ * columnStep_ : 0); }

    // Starts a page and sets the positions that Place relies on. The order matters: the page
    // number goes up before the headers are laid out, since they may print it, and columnTop_ is
    // taken below the header and title but above the column header, which is repeated in each
    // column.
    void OpenPage()
    {
        // Checked before the page is added, so maxPages pages are allowed and one more raises the
        // error.
        if (int(out_.pages.size()) >= context_.maxPages)
            throw ResourceError(
                QStringLiteral("El reporte pasa de %1 páginas; revise su diseño.").arg(context_.maxPages));
        out_.pages.push_back(PreparedPage{pageSize_, {}});
        ++pageNumber_;
        column_ = 0;
        y_ = top_;
        const ReportBand *footer = report_.FirstBand(BandType::PageFooter);
        // Sets the footer's room aside at its designed height, though it is filled only when the
        // page closes. With a bottom of 1000 and a footer of 50, the body ends at 950.
        limit_ = bottom_ - (footer ? footer->height : 0);
        if (const ReportBand *header = report_.FirstBand(BandType::PageHeader);
            header && (pageNumber_ > 1 || report_.firstPageHeader))
            PlaceFixed(LayBand(*header, report_.page.BandWidth()));
        if (pageNumber_ == 1)
            if (const ReportBand *title = report_.FirstBand(BandType::Title))
                PlaceFixed(LayBand(*title, report_.page.BandWidth()));
        columnTop_ = y_;
        PrintColumnHeader();
        bodyTop_ = y_;
        freshPage_ = true;
    }

    // Prints into the column that column_ names, at y_, so both must be set before the call.
    void PrintColumnHeader()
    {
        if (const ReportBand *header = report_.FirstBand(BandType::ColumnHeader))
            PlaceFixed(LayBand(*header, columnWidth_), true);
    }

    // The footer is laid out on closing, so it shows the numbers and totals reached by then. Put
    // draws at y_, which is therefore lent to the footer's fixed position and given back.
    void ClosePage(bool last)
    {
        if (out_.pages.empty())
            return;
        if (const ReportBand *footer = report_.FirstBand(BandType::PageFooter);
            footer && (!last || report_.lastPageFooter)) {
            Laid laid = LayBand(*footer, report_.page.BandWidth());
            const double saved = y_;
            y_ = bottom_ - footer->height;
            Put(laid, left_);
            y_ = saved;
        }
    }

    void NewPage()
    {
        ClosePage(false);
        OpenPage();
    }

    /// Moves on to the next column of the page, or to a new page after the last one.
    void NextColumn(bool inColumns)
    {
        // A band of full width cannot continue in a column, so it goes straight to a new page.
        if (inColumns && column_ + 1 < columns_) {
            ++column_;
            y_ = columnTop_;
            PrintColumnHeader();
            bodyTop_ = y_;
            freshPage_ = true;
            return;
        }
        NewPage();
    }

    /// Headers and footers go where they belong, whatever room is left.
    void PlaceFixed(const Laid &laid, bool inColumns = false)
    {
        Put(laid, ColumnLeft(inColumns));
        y_ += laid.height;
    }

    // Copies the items to the current page, moved from the band's coordinates by x and y_. It
    // leaves y_ alone; the callers advance it.
    void Put(const Laid &laid, double x)
    {
        PreparedPage &page = out_.pages.back();
        for (const PreparedItem &item : laid.items) {
            page.items.push_back(item);
            page.items.back().rect.translate(x, y_);
        }
    }

    // Puts the band here, moves it on whole, or cuts it and carries on with the rest. An empty
    // page or column always takes some of the band's height, so the loop ends.
    void Place(Laid laid, bool inColumns)
    {
        for (;;) {
            const double body = limit_ - bodyTop_;
            const double available = limit_ - y_;
            // The second test covers headers and a footer that leave the body no room: the band is
            // put there regardless, because moving on from page to page might never end.
            if (laid.height <= available + Epsilon || (freshPage_ && available <= 1)) {
                Put(laid, ColumnLeft(inColumns));
                y_ += laid.height;
                freshPage_ = false;
                return;
            }
            const bool fitsElsewhere = laid.height <= body + Epsilon;
            // A band that fits an empty body moves there whole. A taller one has to be cut anyway,
            // but starts here only if a quarter of the body is left: with a body of 800 and a band
            // of 1000, 150 left moves it on and 300 left cuts it here.
            if (fitsElsewhere || (!freshPage_ && available < std::min(body / 4, laid.height))) {
                NextColumn(inColumns);
                continue;
            }
            // Taller than any page: the band runs on over as many pages as its text needs.
            auto [first, rest] = Split(std::move(laid), available, freshPage_);
            // No item fits in what is left, so the band begins in the next column or page instead.
            if (first.items.empty() && !freshPage_) {
                laid = std::move(rest);
                NextColumn(inColumns);
                continue;
            }
            Put(first, ColumnLeft(inColumns));
            y_ += first.height;
            freshPage_ = false;
            if (rest.items.empty())
                return;
            laid = std::move(rest);
            NextColumn(inColumns);
        }
    }

    // Finds the lowest line end of a rich text that is not below the cut. An item at 20 whose
    // first 100 are already printed has 150 in its document at a cut of 70; of line ends at 120,
    // 145 and 160 it takes 145 and answers 65. If no line fits, it answers the item's top, so the
    // whole item moves on.
    static double BestBreak(const PreparedItem &item, const std::vector<double> &breaks, double cut)
    {
        const double local = cut - item.rect.top() + item.offset;
        double best = -1;
        for (double b : breaks)
            if (b > item.offset + Epsilon && b <= local + Epsilon)
                best = std::max(best, b);
        return best < 0 ? item.rect.top() : item.rect.top() + (best - item.offset);
    }

    /// Cuts a band where no line of text is cut in two; when even that is impossible on an empty page, at the
    /// bottom of the page, so that every page takes something and the layout always ends.
    static std::pair<Laid, Laid> Split(Laid laid, double available, bool force)
    {
        // Sparing one item can make the cut cross another, hence the repeats. From 100, a line
        // from 95 to 110 lowers the cut to 95, and then one beside it from 85 to 97 lowers it to
        // 85. The cut only ever goes down, so this ends. Boxes do not hold it back.
        double cut = available;
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < laid.items.size(); ++i) {
                const PreparedItem &item = laid.items[i];
                if (item.rect.top() < cut - Epsilon && item.rect.bottom() > cut + Epsilon) {
                    double to = cut;
                    if (Atomic(item))
                        to = item.rect.top();
                    else if (item.kind == PreparedItem::Kind::RichText)
                        to = BestBreak(item, laid.breaks[i], cut);
                    if (to < cut - Epsilon) {
                        cut = to;
                        changed = true;
                    }
                }
            }
        }
        // Nothing fits above the cut. Unless forced, the band comes back whole as the rest.
        if (cut <= Epsilon) {
            if (!force)
                return {Laid{}, std::move(laid)};
            cut = available;
        }
        Laid first;
        Laid rest;
        first.height = cut;
        rest.height = std::max(0.0, laid.height - cut);
        for (size_t i = 0; i < laid.items.size(); ++i) {
            PreparedItem &item = laid.items[i];
            if (item.rect.bottom() <= cut + Epsilon) {
                Push(first, std::move(item), std::move(laid.breaks[i]));
            } else if (item.rect.top() >= cut - Epsilon) {
                // The rest is a band of its own that starts at 0 again and may be split further.
                item.rect.translate(0, -cut);
                Push(rest, std::move(item), std::move(laid.breaks[i]));
            } else if (Atomic(item)) {
                // Only an element taller than the page gets here: it is shown as far as the page goes.
                item.rect.setBottom(cut);
                Push(first, std::move(item));
            } else {
                // A box or rich text that crosses the cut appears on both sides. Cut at 70, one
                // from 20 to 200 leaves 20 to 70 here and 0 to 130 in the rest, whose offset grows
                // by 50 so that the text goes on where it stopped. The breaks are not shifted,
                // since they are measured in the document.
                PreparedItem top = item;
                top.rect.setBottom(cut);
                Push(first, std::move(top), laid.breaks[i]);
                // Must come before the new rect, which replaces the top that is read here.
                item.offset += cut - item.rect.top();
                item.rect = QRectF(item.rect.left(), 0, item.rect.width(), item.rect.bottom() - cut);
                // The frame began on the piece before, so the continued box has no line at its
                // top.
                if (item.kind == PreparedItem::Kind::Box)
                    item.frame.top = false;
                Push(rest, std::move(item), std::move(laid.breaks[i]));
            }
        }
        // Boxes alone do not make a page.
        const bool restHasContent = std::any_of(rest.items.begin(), rest.items.end(), [](const PreparedItem &item) {
            return item.kind != PreparedItem::Kind::Box;
        });
        if (!restHasContent)
            rest.items.clear();
        return {std::move(first), std::move(rest)};
    }

    // A grouping level. Its bands belong to the report, and the footer stays null when no band
    // names the header as its parent.
    struct Group {
        const ReportBand *header = nullptr;
        const ReportBand *footer = nullptr;
        std::optional<ReportExpression> expression;
    };
    // An expression that accumulates, owned by cache_. The band and element tell PrintGroupFooter
    // and PrintWithChildren which ones to reset.
    struct Aggregated {
        ReportExpression *expression;
        const ReportBand *band;
        const ReportElement *element;
    };

    const ReportDefinition &report_;
    const ReportContext &context_;
    PreparedReport out_;
    TDataSet *main_ = nullptr;
    std::unordered_map<const ReportElement *, ElementCache> cache_;
    std::map<int, Metrics> metrics_;
    // Mutable because Field is const for the expressions, yet fills this while they are evaluated.
    mutable std::unordered_map<QString, TField *> fieldCache_;
    std::vector<Group> groups_;
    std::vector<Aggregated> aggregates_;
    std::map<QString, std::vector<const ReportBand *>> children_;
    std::vector<const ReportBand *> subDetails_;
    bool groupOpen_ = false;
    QSizeF pageSize_;
    double left_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    // Where the body ends: the bottom margin less the room of the page footer.
    double limit_ = 0;
    // Where the next band goes, measured from the top of the page.
    double y_ = 0;
    // Where every column of the page begins, column header included. bodyTop_ lies below that
    // header, so limit_ - bodyTop_ is the most room a whole band can have.
    double columnTop_ = 0;
    double bodyTop_ = 0;
    double columnWidth_ = 0;
    double columnStep_ = 0;
    int columns_ = 1;
    int column_ = 0;
    int pageNumber_ = 0;
    // Counts the main rows from 1 and does not restart with a page or group. It is still 0 while
    // the first page's headers print.
    int detailNumber_ = 0;
    int detailCount_ = 0;
    // True until a body band is placed in the current page or column; the title and the headers do
    // not count.
    bool freshPage_ = true;
};

} // namespace

// Each call has its own engine, so counters and totals start anew. An expression that does not
// compile raises a ConversionError, and a report that passes maxPages raises a ResourceError; in
// both cases no partial report is returned.
PreparedReport PrepareReport(const ReportDefinition &report, const ReportContext &context)
{
    Engine engine(report, context);
    return engine.Run();
}

} // namespace tavrin
