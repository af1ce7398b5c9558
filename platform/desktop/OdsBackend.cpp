/*
 * Writes an OpenDocument spreadsheet as a stream, so that memory does not grow with the cells.
 * Cells go as XML into a ".body" file beside the partial file; Finish then joins the styles
 * collected meanwhile with that body in a ".content" file and zips it into the partial file. Calls
 * must follow the order of the document: a sheet, then its cells by row and column, then the next
 * sheet, and Finish last. Column widths may be set at any time while their sheet is open, because
 * room is kept for them ahead of the rows.
 */
#include "platform/desktop/WorkbookPrivate.h"

#include "platform/core/Errors.h"
#include "platform/core/KeepAlive.h"
#include "platform/desktop/Programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavrin::workbook {

namespace {

// Escapes the quote as well, so the result fits both element text and attribute values; characters
// for which IsXmlControl is true are dropped.
QString XmlText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            if (!IsXmlControl(c.unicode()))
                out += c;
        }
    }
    return out;
}

/// A paragraph's content: line breaks, tabs and runs of blanks are elements of their own in OpenDocument.
QString OdsParagraphs(const QString &text)
{
    // Readers of OpenDocument merge plain blanks in a row into one, hence the elements: "a  b"
    // gives a, one blank element with count 2, and b. Empty text gives one empty paragraph.
    QString out = QStringLiteral("<text:p>");
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // The CR of a CR LF is skipped and the LF makes the break, so the pair counts once.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            out += QStringLiteral("</text:p><text:p>");
        } else if (c == u'\t') {
            out += QStringLiteral("<text:tab/>");
        } else if (c == u' ' && (i == 0 || (i + 1 < text.size() && text[i + 1] == u' '))) {
            qsizetype run = 0;
            while (i + run < text.size() && text[i + run] == u' ')
                ++run;
            out += QStringLiteral("<text:s text:c=\"%1\"/>").arg(run);
            i += run;
            continue;
        } else {
            out += XmlText(QStringView(&c, 1));
        }
        ++i;
    }
    return out + QStringLiteral("</text:p>");
}

/// The OpenDocument number style for one of the spreadsheet's format codes: dates and times by their letters,
/// numbers by their decimals and grouping; text "@"; anything else shows as the program's default.
QString OdsNumberStyle(const QString &name, const QString &code)
{
    if (code == u"@")
        return QStringLiteral("<number:text-style style:name=\"%1\"><number:text-content/></number:text-style>")
            .arg(name);
    const QString lower = code.toLower();
    // One of these letters makes it a date or time code. "dd/mm/yyyy hh:mm" gives long day, "/",
    // long month, "/", long year, a blank, long hours, ":" and long minutes.
    if (lower.contains(u'y') || lower.contains(u'd') || lower.contains(u'h')) {
        QString parts;
        // The letter m is a month or a minute by what came before: an h makes it minutes until the
        // next d or y.
        bool afterHour = false;
        for (qsizetype i = 0; i < lower.size();) {
            const QChar c = lower[i];
            qsizetype run = 1;
            while (i + run < lower.size() && lower[i + run] == c)
                ++run;
            const QString longStyle = run >= 2 ? QStringLiteral(" number:style=\"long\"") : QString();
            if (c == u'd')
                parts += QStringLiteral("<number:day%1/>").arg(longStyle);
            else if (c == u'm' && afterHour)
                parts += QStringLiteral("<number:minutes%1/>").arg(longStyle);
            else if (c == u'm')
                parts += QStringLiteral("<number:month%1/>").arg(longStyle);
            else if (c == u'y')
                parts += QStringLiteral("<number:year%1/>")
                             .arg(run >= 3 ? QStringLiteral(" number:style=\"long\"") : QString());
            else if (c == u'h')
                parts += QStringLiteral("<number:hours%1/>").arg(longStyle);
            else if (c == u's')
                parts += QStringLiteral("<number:seconds%1/>").arg(longStyle);
            else if (c == u'n')
                parts += QStringLiteral("<number:minutes%1/>").arg(longStyle);
            else if (lower.mid(i).startsWith(u"am/pm")) {
                parts += QStringLiteral("<number:am-pm/>");
                // The whole marker is passed over; otherwise its letters m would be read as months
                // or minutes.
                run = 5;
            } else
                parts += QStringLiteral("<number:text>%1</number:text>").arg(XmlText(QString(code.mid(i, run))));
            if (c == u'h')
                afterHour = true;
            else if (c == u'd' || c == u'y')
                afterHour = false;
            i += run;
        }
        return QStringLiteral("<number:date-style style:name=\"%1\">%2</number:date-style>").arg(name, parts);
    }
    // Counts the digit places right after the point: "#,##0.00" gives 2 decimals and, for its
    // comma, grouping; "0" gives neither.
    const qsizetype point = code.indexOf(u'.');
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < code.size() && (code[i] == u'0' || code[i] == u'#'); ++i)
            ++decimals;
    }
    return QStringLiteral("<number:number-style style:name=\"%1\"><number:number number:decimal-places=\"%2\" "
                          "number:min-integer-digits=\"1\"%3/></number:number-style>")
        .arg(name)
        .arg(decimals)
        .arg(code.contains(u',') ? QStringLiteral(" number:grouping=\"true\"") : QString());
}

// At most one sheet is open at a time. A row stays open until a cell of a later row or the end of
// the sheet closes it.
class OdsBackend : public Backend {
public:
    OdsBackend(const QString &partial, const QString &path)
        : path_(path), partial_(partial), body_(partial + QStringLiteral(".body"))
    {
        if (!body_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FailWriting(path_, errno);
        // Takes index 0, so AddStyle returns 1 or more and 0 means a cell without a style.
        styles_.push_back({});
    }
    // Runs after a failed Finish too, so that neither helper file stays behind; the partial file
    // is left alone.
    ~OdsBackend() override
    {
        body_.close();
        QFile::remove(body_.fileName());
        QFile::remove(partial_ + QStringLiteral(".content"));
    }

    int MaxRows() const override { return 1'048'576; }
    int MaxColumns() const override { return 1024; }

    void AddSheet(const QString &name) override
    {
        CheckSheetName(name, names_);
        EndSheet();
        Put(QStringLiteral("<table:table table:name=\"%1\">").arg(XmlText(name)));
        names_ << name;
        widths_.clear();
        columnsAt_ = body_.pos();
        // Room for the column declarations, which are known only when the sheet ends; filled with blanks.
        Put(QString(ColumnRoom, u' '));
        inSheet_ = true;
        row_ = -1;
    }
    int AddStyle(const WorkbookWriter::Style &style) override
    {
        styles_.push_back(style);
        return int(styles_.size()) - 1;
    }
    void SetColumnWidth(int column, double width) override
    {
        // Opens a first sheet if needed; AddSheet clears the widths, so this must come before the
        // entry is set.
        Sheet();
        widths_[column] = width;
    }
    void WriteText(int row, int column, const QString &text, int style) override
    {
        Cell(row, column, style, QStringLiteral("office:value-type=\"string\""), OdsParagraphs(text));
    }
    void WriteNumber(int row, int column, double value, int style) override
    {
        // office:value takes a decimal number, which infinity and NaN do not have. The 17 digits
        // below bring back the same double when read.
        if (!std::isfinite(value))
            FailCell(row, column, QStringLiteral("el número no es finito."));
        Cell(row, column, style,
             QStringLiteral("office:value-type=\"float\" office:value=\"%1\"").arg(QString::number(value, 'g', 17)),
             {});
    }
    void WriteBoolean(int row, int column, bool value, int style) override
    {
        Cell(row, column, style,
             QStringLiteral("office:value-type=\"boolean\" office:boolean-value=\"%1\"")
                 .arg(value ? QStringLiteral("true") : QStringLiteral("false")),
             {});
    }
    void WriteDateTime(int row, int column, DateTime value, int style) override
    {
        // The date-value attribute wants a "T" between date and time where ToIso puts a blank.
        const QString iso = value.ToIso().replace(u' ', u'T');
        Cell(row, column, style, QStringLiteral("office:value-type=\"date\" office:date-value=\"%1\"").arg(iso), {});
    }

    void Finish() override
    {
        if (names_.isEmpty())
            AddSheet(QStringLiteral("Hoja1"));
        EndSheet();
        // WriteContent reads the body through a second QFile, so buffered bytes must be in the
        // file by then, and a full disk is told here.
        if (!body_.flush())
            FailWriting(path_, errno);
        body_.close();
        const QString contentPath = partial_ + QStringLiteral(".content");
        WriteContent(contentPath);
        Zip(contentPath);
    }

private:
    // Bytes kept for the column declarations of each sheet. The blanks and the declarations are
    // ASCII, so characters and bytes count the same.
    static constexpr int ColumnRoom = 4096;

    void Sheet()
    {
        if (!inSheet_)
            AddSheet(QStringLiteral("Hoja%1").arg(names_.size() + 1));
    }
    void Put(const QString &xml)
    {
        const QByteArray bytes = xml.toUtf8();
        if (body_.write(bytes) != bytes.size())
            FailWriting(path_, errno);
    }
    void Cell(int row, int column, int style, const QString &attributes, const QString &content)
    {
        // May start a new sheet and reset row_, so it runs before the order is checked.
        Sheet();
        // Rows are written forwards only, so a cell cannot go back. column_ is the next free
        // column, so writing the same cell twice is refused as well.
        if (row < row_ || (row == row_ && column < column_) || row >= MaxRows() || column >= MaxColumns() || row < 0
            || column < 0)
            FailCell(row, column, QStringLiteral("las celdas deben escribirse en orden y dentro de la hoja."));
        if (row != row_) {
            if (row_ >= 0)
                Put(QStringLiteral("</table:table-row>"));
            // Empty rows become one repeated row: from row 2 to row 5 the gap is 2. On a new sheet
            // row_ is -1, so a first cell in row 3 gives 3.
            const int gap = row - row_ - 1;
            if (gap > 0)
                Put(QStringLiteral("<table:table-row table:number-rows-repeated=\"%1\"><table:table-cell/>"
                                   "</table:table-row>")
                        .arg(row_ < 0 ? row : gap));
            Put(QStringLiteral("<table:table-row>"));
            row_ = row;
            column_ = 0;
        }
        // Skipped columns: with column_ at 1, a cell in column 4 gives one empty cell repeated 3
        // times.
        if (column > column_)
            Put(QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>").arg(column - column_));
        // Style 0 and numbers that AddStyle never gave out leave the attribute away, and the cell
        // keeps the default look.
        const QString styleName = style > 0 && style < int(styles_.size())
                                      ? QStringLiteral(" table:style-name=\"ce%1\"").arg(style)
                                      : QString();
        // One call of arg with all three texts replaces the markers in a single pass, so a "%1"
        // inside a cell's text stays as it is.
        Put(QStringLiteral("<table:table-cell%1 %2>%3</table:table-cell>").arg(styleName, attributes, content));
        column_ = column + 1;
    }
    void EndSheet()
    {
        if (!inSheet_)
            return;
        // A table needs a row, so a sheet without cells gets one empty row.
        if (row_ >= 0)
            Put(QStringLiteral("</table:table-row>"));
        else
            Put(QStringLiteral("<table:table-row><table:table-cell/></table:table-row>"));
        Put(QStringLiteral("</table:table>"));
        QString columns;
        int next = 0;
        // The map gives columns in ascending order. Widths for columns 0 and 3 give a styled
        // column, a plain one repeated 2 times and another styled one.
        for (const auto &[column, width] : widths_) {
            if (column > next)
                columns +=
                    QStringLiteral("<table:table-column table:number-columns-repeated=\"%1\"/>").arg(column - next);
            // The number runs on across sheets, as all column styles share one list in the
            // finished document.
            columns += QStringLiteral("<table:table-column table:style-name=\"co%1\"/>").arg(columnStyles_.size());
            columnStyles_.push_back(width);
            next = column + 1;
        }
        const QByteArray bytes = columns.toUtf8();
        // Anything longer would overwrite the rows that follow the room.
        if (bytes.size() > ColumnRoom)
            throw FileError(QStringLiteral("La hoja tiene demasiados anchos de columna."));
        // Writing goes back to the blanks and then to the end again, or the next sheet would
        // overwrite this one's rows. Blanks left over do no harm between elements.
        const qint64 end = body_.pos();
        if (!body_.seek(columnsAt_) || body_.write(bytes) != bytes.size() || !body_.seek(end))
            FailWriting(path_, errno);
        inSheet_ = false;
    }

    // The styles must stand before the sheets but are complete only now, which is why the body has
    // a file of its own.
    void WriteContent(const QString &contentPath)
    {
        QFile content(contentPath);
        if (!content.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FailWriting(path_, errno);
        QString head = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\">"
            "<office:automatic-styles>");
        for (size_t i = 0; i < columnStyles_.size(); ++i)
            head += QStringLiteral("<style:style style:name=\"co%1\" style:family=\"table-column\">"
                                   "<style:table-column-properties style:column-width=\"%2cm\"/></style:style>")
                        .arg(i)
                        .arg(QString::number(columnStyles_[i] * 0.19, 'f', 2));
        for (size_t i = 1; i < styles_.size(); ++i) {
            const WorkbookWriter::Style &style = styles_[i];
            QString data;
            if (!style.numberFormat.isEmpty()) {
                head += OdsNumberStyle(QStringLiteral("N%1").arg(i), style.numberFormat);
                data = QStringLiteral(" style:data-style-name=\"N%1\"").arg(i);
            }
            head += QStringLiteral("<style:style style:name=\"ce%1\" style:family=\"table-cell\" "
                                   "style:parent-style-name=\"Default\"%2>")
                        .arg(i)
                        .arg(data);
            if (style.bold)
                head += QStringLiteral("<style:text-properties fo:font-weight=\"bold\"/>");
            head += QStringLiteral("</style:style>");
        }
        head += QStringLiteral("</office:automatic-styles><office:body><office:spreadsheet>");
        bool written = content.write(head.toUtf8()) >= 0;
        QFile body(body_.fileName());
        written = written && body.open(QIODevice::ReadOnly);
        // Copied in pieces of 1 MiB, so a large body is never in memory as a whole.
        while (written && !body.atEnd()) {
            const QByteArray chunk = body.read(1 << 20);
            written = content.write(chunk) == chunk.size();
        }
        written = written && content.write("</office:spreadsheet></office:body></office:document-content>") > 0;
        written = written && content.flush();
        if (!written)
            FailWriting(path_, errno);
    }

    void Zip(const QString &contentPath)
    {
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(partial_).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (archive == nullptr)
            FailWriting(path_, errno);
        static const char mimetype[] = "application/vnd.oasis.opendocument.spreadsheet";
        static const char manifest[] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
            "manifest:version=\"1.2\">"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
            "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
            "</manifest:manifest>";
        bool added = true;
        // libzip reads the sources only in zip_close, so the data must last until then; both
        // arrays are static, and the 0 tells libzip not to free them. An added source belongs to
        // the archive, so only one that was refused is freed here.
        const auto addBuffer = [&](const char *name, const char *data, size_t size, bool store) {
            zip_source_t *source = zip_source_buffer(archive, data, size, 0);
            const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
                added = false;
            } else if (store) {
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
            }
        };
        // The media type comes first and uncompressed, so that it can be read at a fixed place.
        addBuffer("mimetype", mimetype, sizeof mimetype - 1, true);
        addBuffer("META-INF/manifest.xml", manifest, sizeof manifest - 1, false);
        zip_source_t *content = zip_source_file(archive, QFile::encodeName(contentPath).constData(), 0, -1);
        if (content == nullptr || zip_file_add(archive, "content.xml", content, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(content);
            added = false;
        }
        errno = 0;
        if (!added || zip_close(archive) != 0) {
            // Saved because zip_discard may change errno. A failed zip_close leaves the archive
            // open, so it still has to be discarded.
            const int cause = errno;
            zip_discard(archive);
            FailWriting(path_, cause);
        }
    }

    // Passed only to FailWriting; the bytes go to partial_ and its two helper files.
    QString path_;
    QString partial_;
    QFile body_;
    QStringList names_;
    std::vector<WorkbookWriter::Style> styles_;
    std::map<int, double> widths_;
    std::vector<double> columnStyles_;
    qint64 columnsAt_ = 0;
    bool inSheet_ = false;
    int row_ = -1;
    int column_ = 0;
};

} // namespace

// The constructor opens the body file, so a folder that cannot be written shows up here and not at
// the first cell.
std::unique_ptr<Backend> MakeOdsBackend(const QString &partial, const QString &path)
{
    return std::make_unique<OdsBackend>(partial, path);
}

} // namespace tavrin::workbook
