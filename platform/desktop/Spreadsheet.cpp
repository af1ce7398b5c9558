#include "platform/desktop/Spreadsheet.h"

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

namespace tavrin {

namespace {

QString Quoted(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void FailWriting(const QString &path, int error = 0)
{
    QString message = QStringLiteral("No se pudo escribir el archivo %1.").arg(Quoted(path));
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        message += QStringLiteral(" No hay espacio suficiente en el disco.");
    else if (error == EACCES || error == EPERM || error == EROFS)
        message += QStringLiteral(" No tiene permiso para escribir en esa carpeta.");
    else if (error == ENOENT || error == ENOTDIR)
        message += QStringLiteral(" La carpeta no existe.");
    throw FileError(message);
}

/// A name beside the target, in the same folder so that the rename cannot cross file systems.
QString PartialPath(const QString &path)
{
    static int counter = 0;
    const QFileInfo target(path);
    return target.absoluteDir().filePath(QStringLiteral(".%1.%2-%3.partial")
                                             .arg(target.fileName())
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(++counter));
}

void PutInPlace(const QString &partial, const QString &path)
{
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        QFile::remove(partial);
        FailWriting(path, error);
    }
}

void CheckSheetName(const QString &name, const QStringList &earlier)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    bool valid = !name.trimmed().isEmpty() && name.size() <= 31 && !name.startsWith(u'\'') && !name.endsWith(u'\'');
    for (const QChar c : name)
        valid = valid && !forbidden.contains(c) && c.unicode() >= 0x20;
    for (const QString &other : earlier)
        valid = valid && other.compare(name, Qt::CaseInsensitive) != 0;
    if (!valid)
        throw FileError(QStringLiteral("El nombre de hoja \"%1\" no es válido: debe tener de 1 a 31 caracteres, sin "
                                       "[ ] : * ? / \\, y no repetirse.")
                            .arg(name));
}

[[noreturn]] void FailCell(int row, int column, const QString &why)
{
    throw FileError(QStringLiteral("No se pudo escribir la celda de la fila %1, columna %2: %3")
                        .arg(row + 1)
                        .arg(column + 1)
                        .arg(why));
}

bool IsXmlControl(char16_t unit)
{
    return (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit == 0xFFFE || unit == 0xFFFF;
}

bool IsHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// ---- the backends ----

struct Backend {
    virtual ~Backend() = default;
    virtual int MaxRows() const = 0;
    virtual int MaxColumns() const = 0;
    virtual void AddSheet(const QString &name) = 0;
    virtual int AddStyle(const WorkbookWriter::Style &style) = 0;
    virtual void SetColumnWidth(int column, double width) = 0;
    virtual void WriteText(int row, int column, const QString &text, int style) = 0;
    virtual void WriteTextUtf8(int row, int column, QByteArrayView text, int style)
    {
        WriteText(row, column, QString::fromUtf8(text), style);
    }
    virtual void WriteNumber(int row, int column, double value, int style) = 0;
    virtual void WriteBoolean(int row, int column, bool value, int style) = 0;
    virtual void WriteDateTime(int row, int column, DateTime value, int style) = 0;
    /// Writes everything to the partial file.
    virtual void Finish() = 0;
};

class XlsxBackend : public Backend {
public:
    /// The most characters a cell of this format holds.
    static constexpr int MaxCellText = 32767;

    XlsxBackend(const QString &partial, const QString &path) : path_(path), partial_(partial)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(QFile::encodeName(partial).constData(), &options);
        if (book_ == nullptr)
            FailWriting(path_, errno);
        styles_.push_back(nullptr);
    }
    ~XlsxBackend() override
    {
        if (book_ != nullptr) {
            // Closing is the only way to free the workbook; what it writes is thrown away by the caller.
            workbook_close(book_);
        }
    }

    int MaxRows() const override { return LXW_ROW_MAX; }
    int MaxColumns() const override { return LXW_COL_MAX; }

    void AddSheet(const QString &name) override
    {
        CheckSheetName(name, names_);
        sheet_ = workbook_add_worksheet(book_, name.toUtf8().constData());
        if (sheet_ == nullptr)
            CheckSheetName(QString(), {});
        names_ << name;
    }

    int AddStyle(const WorkbookWriter::Style &style) override
    {
        lxw_format *format = workbook_add_format(book_);
        if (!style.numberFormat.isEmpty())
            format_set_num_format(format, style.numberFormat.toUtf8().constData());
        if (style.bold)
            format_set_bold(format);
        styles_.push_back(format);
        return int(styles_.size()) - 1;
    }

    void SetColumnWidth(int column, double width) override
    {
        Check(worksheet_set_column(Sheet(), lxw_col_t(column), lxw_col_t(column), width, nullptr), 0, column);
    }

    void WriteText(int row, int column, const QString &text, int style) override
    {
        if (text.size() > MaxCellText)
            FailCell(row, column, QStringLiteral("el texto pasa de %1 caracteres.").arg(MaxCellText));
        if (text.isEmpty()) {
            if (style != 0)
                Check(worksheet_write_blank(Sheet(), lxw_row_t(row), lxw_col_t(column), Style(style)), row, column);
            return;
        }
        Check(worksheet_write_string(Sheet(), lxw_row_t(row), lxw_col_t(column),
                                     EscapeCellText(text).toUtf8().constData(), Style(style)),
              row, column);
    }
    void WriteTextUtf8(int row, int column, QByteArrayView text, int style) override
    {
        bool plain = text.size() <= MaxCellText && !text.empty();
        for (qsizetype i = 0; plain && i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            plain = byte >= 0x20 ? !(byte == '_' && i + 1 < text.size() && text[i + 1] == 'x')
                                 : (byte == '\t' || byte == '\n' || byte == '\r');
        }
        if (!plain) {
            WriteText(row, column, QString::fromUtf8(text), style);
            return;
        }
        buffer_.assign(text.data(), size_t(text.size()));
        Check(worksheet_write_string(Sheet(), lxw_row_t(row), lxw_col_t(column), buffer_.c_str(), Style(style)), row,
              column);
    }
    void WriteNumber(int row, int column, double value, int style) override
    {
        if (!std::isfinite(value))
            FailCell(row, column, QStringLiteral("el número no es finito."));
        Check(worksheet_write_number(Sheet(), lxw_row_t(row), lxw_col_t(column), value, Style(style)), row, column);
    }
    void WriteBoolean(int row, int column, bool value, int style) override
    {
        Check(worksheet_write_boolean(Sheet(), lxw_row_t(row), lxw_col_t(column), value ? 1 : 0, Style(style)), row,
              column);
    }
    void WriteDateTime(int row, int column, DateTime value, int style) override
    {
        WriteNumber(row, column, value.Serial(), style);
    }

    void Finish() override
    {
        errno = 0;
        const lxw_error result = workbook_close(std::exchange(book_, nullptr));
        if (result != LXW_NO_ERROR)
            FailWriting(path_, errno);
        Verify();
    }

private:
    /// The writer does not notice every failed write of its scratch files: a full disk can leave a short sheet in a
    /// whole archive. Each sheet is read back to its closing tag before the file is put in place.
    void Verify() const
    {
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(partial_).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
        if (archive == nullptr)
            FailWriting(path_, EFBIG);
        bool whole = true;
        for (int sheet = 1; whole && sheet <= names_.size(); ++sheet) {
            const QByteArray name = QByteArrayLiteral("xl/worksheets/sheet") + QByteArray::number(sheet) + ".xml";
            zip_file_t *entry = zip_fopen(archive, name.constData(), 0);
            whole = entry != nullptr;
            QByteArray tail;
            char buffer[1 << 16];
            zip_int64_t read = 0;
            while (whole && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
                tail = (tail + QByteArray(buffer, qsizetype(read))).right(32);
            whole = whole && read == 0 && tail.trimmed().endsWith("</worksheet>");
            if (entry != nullptr)
                zip_fclose(entry);
        }
        zip_discard(archive);
        if (!whole)
            FailWriting(path_, EFBIG);
    }

    lxw_worksheet *Sheet()
    {
        if (sheet_ == nullptr)
            AddSheet(QStringLiteral("Hoja1"));
        return sheet_;
    }
    lxw_format *Style(int style) const { return style > 0 && style < int(styles_.size()) ? styles_[style] : nullptr; }
    void Check(lxw_error error, int row, int column) const
    {
        if (error == LXW_NO_ERROR)
            return;
        if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
            FailCell(row, column, QStringLiteral("pasa de los límites de la hoja."));
        if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
            FailCell(row, column, QStringLiteral("no hay memoria suficiente."));
        FailCell(row, column, QStringLiteral("error %1 del libro.").arg(int(error)));
    }

    QString path_;
    QString partial_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    QStringList names_;
    std::vector<lxw_format *> styles_;
    std::string buffer_;
};

// ---- OpenDocument ----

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
    QString out = QStringLiteral("<text:p>");
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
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
    if (lower.contains(u'y') || lower.contains(u'd') || lower.contains(u'h')) {
        QString parts;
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

class OdsBackend : public Backend {
public:
    OdsBackend(const QString &partial, const QString &path)
        : path_(path), partial_(partial), body_(partial + QStringLiteral(".body"))
    {
        if (!body_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FailWriting(path_, errno);
        styles_.push_back({});
    }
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
        Sheet();
        widths_[column] = width;
    }
    void WriteText(int row, int column, const QString &text, int style) override
    {
        Cell(row, column, style, QStringLiteral("office:value-type=\"string\""), OdsParagraphs(text));
    }
    void WriteNumber(int row, int column, double value, int style) override
    {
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
        const QString iso = value.ToIso().replace(u' ', u'T');
        Cell(row, column, style, QStringLiteral("office:value-type=\"date\" office:date-value=\"%1\"").arg(iso), {});
    }

    void Finish() override
    {
        if (names_.isEmpty())
            AddSheet(QStringLiteral("Hoja1"));
        EndSheet();
        if (!body_.flush())
            FailWriting(path_, errno);
        body_.close();
        const QString contentPath = partial_ + QStringLiteral(".content");
        WriteContent(contentPath);
        Zip(contentPath);
    }

private:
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
        Sheet();
        if (row < row_ || (row == row_ && column < column_) || row >= MaxRows() || column >= MaxColumns() || row < 0
            || column < 0)
            FailCell(row, column, QStringLiteral("las celdas deben escribirse en orden y dentro de la hoja."));
        if (row != row_) {
            if (row_ >= 0)
                Put(QStringLiteral("</table:table-row>"));
            const int gap = row - row_ - 1;
            if (gap > 0)
                Put(QStringLiteral("<table:table-row table:number-rows-repeated=\"%1\"><table:table-cell/>"
                                   "</table:table-row>")
                        .arg(row_ < 0 ? row : gap));
            Put(QStringLiteral("<table:table-row>"));
            row_ = row;
            column_ = 0;
        }
        if (column > column_)
            Put(QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>").arg(column - column_));
        const QString styleName = style > 0 && style < int(styles_.size())
                                      ? QStringLiteral(" table:style-name=\"ce%1\"").arg(style)
                                      : QString();
        Put(QStringLiteral("<table:table-cell%1 %2>%3</table:table-cell>").arg(styleName, attributes, content));
        column_ = column + 1;
    }
    void EndSheet()
    {
        if (!inSheet_)
            return;
        if (row_ >= 0)
            Put(QStringLiteral("</table:table-row>"));
        else
            Put(QStringLiteral("<table:table-row><table:table-cell/></table:table-row>"));
        Put(QStringLiteral("</table:table>"));
        QString columns;
        int next = 0;
        for (const auto &[column, width] : widths_) {
            if (column > next)
                columns +=
                    QStringLiteral("<table:table-column table:number-columns-repeated=\"%1\"/>").arg(column - next);
            columns += QStringLiteral("<table:table-column table:style-name=\"co%1\"/>").arg(columnStyles_.size());
            columnStyles_.push_back(width);
            next = column + 1;
        }
        const QByteArray bytes = columns.toUtf8();
        if (bytes.size() > ColumnRoom)
            throw FileError(QStringLiteral("La hoja tiene demasiados anchos de columna."));
        const qint64 end = body_.pos();
        if (!body_.seek(columnsAt_) || body_.write(bytes) != bytes.size() || !body_.seek(end))
            FailWriting(path_, errno);
        inSheet_ = false;
    }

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
            const int cause = errno;
            zip_discard(archive);
            FailWriting(path_, cause);
        }
    }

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

// ---- the binary format, in a compound file ----

class Bytes {
public:
    void U8(unsigned value) { data_.append(char(value & 0xFF)); }
    void U16(unsigned value)
    {
        U8(value);
        U8(value >> 8);
    }
    void U32(quint32 value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void F64(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, 8);
        U32(quint32(bits & 0xFFFFFFFF));
        U32(quint32(bits >> 32));
    }
    void Utf16(QStringView text)
    {
        for (const QChar c : text)
            U16(c.unicode());
    }
    void Append(const QByteArray &bytes) { data_.append(bytes); }
    [[nodiscard]] const QByteArray &Data() const { return data_; }
    [[nodiscard]] qsizetype Size() const { return data_.size(); }

private:
    QByteArray data_;
};

void Record(Bytes &stream, unsigned type, const Bytes &payload)
{
    stream.U16(type);
    stream.U16(unsigned(payload.Size()));
    stream.Append(payload.Data());
}

class BiffBackend : public Backend {
public:
    BiffBackend(const QString &partial, const QString &path) : path_(path), partial_(partial) { styles_.push_back({}); }

    int MaxRows() const override { return 65536; }
    int MaxColumns() const override { return 256; }

    /// A cell's text in the binary format: longer ones are cut, since one record carries it.
    static constexpr int MaxText = 4000;

    void AddSheet(const QString &name) override
    {
        CheckSheetName(name, names_);
        names_ << name;
        sheets_.emplace_back();
    }
    int AddStyle(const WorkbookWriter::Style &style) override
    {
        styles_.push_back(style);
        return int(styles_.size()) - 1;
    }
    void SetColumnWidth(int column, double width) override { Sheet().widths[column] = width; }
    void WriteText(int row, int column, const QString &text, int style) override
    {
        Bytes payload = CellHead(row, column, style);
        const QString cut = text.left(MaxText);
        payload.U16(unsigned(cut.size()));
        payload.U8(1);
        payload.Utf16(cut);
        Record(Sheet().cells, 0x0204, payload);
    }
    void WriteNumber(int row, int column, double value, int style) override
    {
        if (!std::isfinite(value))
            FailCell(row, column, QStringLiteral("el número no es finito."));
        Bytes payload = CellHead(row, column, style);
        payload.F64(value);
        Record(Sheet().cells, 0x0203, payload);
    }
    void WriteBoolean(int row, int column, bool value, int style) override
    {
        Bytes payload = CellHead(row, column, style);
        payload.U8(value ? 1 : 0);
        payload.U8(0);
        Record(Sheet().cells, 0x0205, payload);
    }
    void WriteDateTime(int row, int column, DateTime value, int style) override
    {
        WriteNumber(row, column, value.Serial(), style);
    }

    void Finish() override
    {
        if (sheets_.empty())
            AddSheet(QStringLiteral("Hoja1"));
        QByteArray stream = Workbook();
        // Streams shorter than this would belong in the compound file's small-block stream; padding avoids it.
        if (stream.size() < 4096)
            stream.append(QByteArray(4096 - stream.size(), '\0'));
        const QByteArray file = CompoundFile(stream);
        QFile out(partial_);
        errno = 0;
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size() || !out.flush()) {
            const int cause = errno;
            out.close();
            FailWriting(path_, cause);
        }
    }

private:
    struct Sheet_ {
        Bytes cells;
        std::map<int, double> widths;
        int rows = 0;
        int columns = 0;
    };

    Sheet_ &Sheet()
    {
        if (sheets_.empty())
            AddSheet(QStringLiteral("Hoja1"));
        return sheets_.back();
    }
    Bytes CellHead(int row, int column, int style)
    {
        if (row < 0 || column < 0 || row >= MaxRows() || column >= MaxColumns())
            FailCell(row, column, QStringLiteral("pasa de los límites de la hoja (65536 filas y 256 columnas)."));
        Sheet_ &sheet = Sheet();
        sheet.rows = std::max(sheet.rows, row + 1);
        sheet.columns = std::max(sheet.columns, column + 1);
        Bytes payload;
        payload.U16(unsigned(row));
        payload.U16(unsigned(column));
        payload.U16(unsigned(FirstCellXf + (style > 0 && style < int(styles_.size()) ? style : 0)));
        return payload;
    }

    static constexpr int FirstCellXf = 16;
    static constexpr int FirstCustomFormat = 164;

    static void Font(Bytes &stream, bool bold)
    {
        Bytes font;
        font.U16(200);
        font.U16(0);
        font.U16(0x7FFF);
        font.U16(bold ? 700 : 400);
        font.U16(0);
        font.U8(0);
        font.U8(0);
        font.U8(0);
        font.U8(0);
        const QString name = QStringLiteral("Arial");
        font.U8(unsigned(name.size()));
        font.U8(1);
        font.Utf16(name);
        Record(stream, 0x0031, font);
    }
    static void Xf(Bytes &stream, int font, int format, bool style)
    {
        Bytes xf;
        xf.U16(unsigned(font));
        xf.U16(unsigned(format));
        xf.U16(style ? 0xFFF5 : 0x0001);
        xf.U8(0x20);
        xf.U8(0);
        xf.U8(0);
        xf.U8(style ? 0 : 0xF8);
        xf.U32(0);
        xf.U32(0);
        xf.U16(0x20C0);
        Record(stream, 0x00E0, xf);
    }

    QByteArray Workbook()
    {
        Bytes globals;
        Bytes bof;
        bof.U16(0x0600);
        bof.U16(0x0005);
        bof.U16(0x0DBB);
        bof.U16(0x07CC);
        bof.U32(0);
        bof.U32(0x06);
        Record(globals, 0x0809, bof);
        Bytes codePage;
        codePage.U16(1200);
        Record(globals, 0x0042, codePage);
        Bytes window;
        for (unsigned value : {0u, 0u, 0x4000u, 0x2000u, 0x38u, 0u, 0u, 1u, 0x258u})
            window.U16(value);
        Record(globals, 0x003D, window);
        Bytes dateMode;
        dateMode.U16(0);
        Record(globals, 0x0022, dateMode);
        // Font number 4 does not exist in this format: the bold font is number 5.
        for (int i = 0; i < 4; ++i)
            Font(globals, false);
        Font(globals, true);
        std::vector<int> formats(styles_.size(), 0);
        int nextFormat = FirstCustomFormat;
        for (size_t i = 1; i < styles_.size(); ++i) {
            if (styles_[i].numberFormat.isEmpty())
                continue;
            formats[i] = styles_[i].numberFormat == u"@" ? 49 : nextFormat++;
            if (formats[i] == 49)
                continue;
            Bytes format;
            format.U16(unsigned(formats[i]));
            format.U16(unsigned(styles_[i].numberFormat.size()));
            format.U8(1);
            format.Utf16(styles_[i].numberFormat);
            Record(globals, 0x041E, format);
        }
        for (int i = 0; i < 15; ++i)
            Xf(globals, 0, 0, true);
        Xf(globals, 0, 0, false);
        for (size_t i = 0; i < styles_.size(); ++i)
            Xf(globals, styles_[i].bold ? 5 : 0, formats[i], false);
        Bytes style;
        style.U16(0x8000);
        style.U8(0);
        style.U8(0xFF);
        Record(globals, 0x0293, style);

        std::vector<qsizetype> positions;
        for (const QString &name : names_) {
            positions.push_back(globals.Size() + 4);
            Bytes sheet;
            sheet.U32(0);
            sheet.U8(0);
            sheet.U8(0);
            sheet.U8(unsigned(name.size()));
            sheet.U8(1);
            sheet.Utf16(name);
            Record(globals, 0x0085, sheet);
        }
        Record(globals, 0x000A, {});

        QByteArray stream = globals.Data();
        for (size_t i = 0; i < sheets_.size(); ++i) {
            const quint32 offset = quint32(stream.size());
            for (int b = 0; b < 4; ++b)
                stream[positions[i] + b] = char((offset >> (8 * b)) & 0xFF);
            Bytes sheet;
            Bytes sheetBof;
            sheetBof.U16(0x0600);
            sheetBof.U16(0x0010);
            sheetBof.U16(0x0DBB);
            sheetBof.U16(0x07CC);
            sheetBof.U32(0);
            sheetBof.U32(0x06);
            Record(sheet, 0x0809, sheetBof);
            for (const auto &[column, width] : sheets_[i].widths) {
                Bytes info;
                info.U16(unsigned(column));
                info.U16(unsigned(column));
                info.U16(unsigned(std::clamp(width, 0.0, 255.0) * 256));
                info.U16(FirstCellXf - 1);
                info.U16(0);
                info.U16(0);
                Record(sheet, 0x007D, info);
            }
            Bytes dimensions;
            dimensions.U32(0);
            dimensions.U32(quint32(sheets_[i].rows));
            dimensions.U16(0);
            dimensions.U16(unsigned(sheets_[i].columns));
            dimensions.U16(0);
            Record(sheet, 0x0200, dimensions);
            sheet.Append(sheets_[i].cells.Data());
            Bytes window2;
            window2.U16(i == 0 ? 0x06B6 : 0x00B6);
            window2.U16(0);
            window2.U16(0);
            window2.U16(0x40);
            window2.U16(0);
            window2.U16(0);
            window2.U16(0);
            window2.U32(0);
            Record(sheet, 0x023E, window2);
            Record(sheet, 0x000A, {});
            stream.append(sheet.Data());
        }
        return stream;
    }

    QByteArray CompoundFile(const QByteArray &stream) const
    {
        constexpr quint32 free = 0xFFFFFFFF, end = 0xFFFFFFFE, fatSector = 0xFFFFFFFD;
        const quint32 streamSectors = quint32((stream.size() + 511) / 512);
        quint32 fatSectors = 1;
        while (streamSectors + 1 + fatSectors > fatSectors * 128)
            ++fatSectors;
        if (fatSectors > 109)
            throw FileError(QStringLiteral("El libro %1 es demasiado grande para el formato .xls.").arg(Quoted(path_)));
        Bytes file;
        file.U32(0xE011CFD0);
        file.U32(0xE11AB1A1);
        for (int i = 0; i < 4; ++i)
            file.U32(0);
        file.U16(0x003E);
        file.U16(0x0003);
        file.U16(0xFFFE);
        file.U16(9);
        file.U16(6);
        file.U16(0);
        file.U32(0);
        file.U32(0);
        file.U32(fatSectors);
        file.U32(fatSectors);
        file.U32(0);
        file.U32(4096);
        file.U32(end);
        file.U32(0);
        file.U32(end);
        file.U32(0);
        for (quint32 i = 0; i < 109; ++i)
            file.U32(i < fatSectors ? i : free);
        Bytes fat;
        for (quint32 i = 0; i < fatSectors; ++i)
            fat.U32(fatSector);
        fat.U32(end);
        for (quint32 i = 0; i < streamSectors; ++i)
            fat.U32(i + 1 == streamSectors ? end : fatSectors + 2 + i);
        while (fat.Size() < qsizetype(fatSectors) * 512)
            fat.U32(free);
        file.Append(fat.Data());
        const auto entry = [&](const QString &name, int type, quint32 child, quint32 start, quint32 size) {
            Bytes item;
            item.Utf16(name);
            for (qsizetype i = name.size(); i < 32; ++i)
                item.U16(0);
            item.U16(name.isEmpty() ? 0 : unsigned((name.size() + 1) * 2));
            item.U8(unsigned(type));
            item.U8(1);
            item.U32(free);
            item.U32(free);
            item.U32(child);
            for (int i = 0; i < 4; ++i)
                item.U32(0);
            item.U32(0);
            for (int i = 0; i < 4; ++i)
                item.U32(0);
            item.U32(start);
            item.U32(size);
            item.U32(0);
            file.Append(item.Data());
        };
        entry(QStringLiteral("Root Entry"), 5, 1, end, 0);
        entry(QStringLiteral("Workbook"), 2, free, fatSectors + 1, quint32(stream.size()));
        entry({}, 0, free, 0, 0);
        entry({}, 0, free, 0, 0);
        QByteArray bytes = file.Data();
        bytes.append(stream);
        bytes.append(QByteArray(qsizetype(streamSectors) * 512 - stream.size(), '\0'));
        return bytes;
    }

    QString path_;
    QString partial_;
    QStringList names_;
    std::vector<Sheet_> sheets_;
    std::vector<WorkbookWriter::Style> styles_;
};

} // namespace

struct WorkbookWriter::Private {
    WorkbookKind kind;
    QString path;
    QString partial;
    std::unique_ptr<Backend> backend;
    bool closed = false;
    std::map<QString, int> styles;
};

WorkbookWriter::WorkbookWriter(WorkbookKind kind, const QString &path) : d_(std::make_unique<Private>())
{
    d_->kind = kind;
    d_->path = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(d_->path).absoluteDir().exists())
        FailWriting(d_->path, ENOENT);
    d_->partial = PartialPath(d_->path);
    switch (kind) {
    case WorkbookKind::Xlsx:
        d_->backend = std::make_unique<XlsxBackend>(d_->partial, d_->path);
        break;
    case WorkbookKind::Ods:
        d_->backend = std::make_unique<OdsBackend>(d_->partial, d_->path);
        break;
    case WorkbookKind::Biff:
        d_->backend = std::make_unique<BiffBackend>(d_->partial, d_->path);
        break;
    }
}

WorkbookWriter::~WorkbookWriter()
{
    d_->backend.reset();
    if (!d_->closed)
        QFile::remove(d_->partial);
}

WorkbookKind WorkbookWriter::Kind() const
{
    return d_->kind;
}
const QString &WorkbookWriter::Path() const
{
    return d_->path;
}

namespace {
Backend &Open(const std::unique_ptr<WorkbookWriter::Private> &d)
{
    if (d->closed || !d->backend)
        throw FileError(QStringLiteral("El libro %1 ya fue cerrado.").arg(Quoted(d->path)));
    return *d->backend;
}
} // namespace

int WorkbookWriter::MaxRows() const
{
    return Open(d_).MaxRows();
}
int WorkbookWriter::MaxColumns() const
{
    return Open(d_).MaxColumns();
}
void WorkbookWriter::AddSheet(const QString &name)
{
    Open(d_).AddSheet(name);
}
int WorkbookWriter::AddStyle(const Style &style)
{
    // One style for equal ones: the writer looks up every unknown twin again for each cell it formats.
    const QString key = style.numberFormat + (style.bold ? QStringLiteral("\x01b") : QString());
    const auto found = d_->styles.find(key);
    if (found != d_->styles.end())
        return found->second;
    const int made = Open(d_).AddStyle(style);
    d_->styles.emplace(key, made);
    return made;
}
void WorkbookWriter::SetColumnWidth(int column, double width)
{
    Open(d_).SetColumnWidth(column, width);
}
void WorkbookWriter::WriteText(int row, int column, const QString &text, int style)
{
    Open(d_).WriteText(row, column, text, style);
}
void WorkbookWriter::WriteTextUtf8(int row, int column, QByteArrayView text, int style)
{
    Open(d_).WriteTextUtf8(row, column, text, style);
}
void WorkbookWriter::WriteNumber(int row, int column, double value, int style)
{
    Open(d_).WriteNumber(row, column, value, style);
}
void WorkbookWriter::WriteBoolean(int row, int column, bool value, int style)
{
    Open(d_).WriteBoolean(row, column, value, style);
}
void WorkbookWriter::WriteDateTime(int row, int column, DateTime value, int style)
{
    Open(d_).WriteDateTime(row, column, value, style);
}

void WorkbookWriter::Close()
{
    Backend &backend = Open(d_);
    try {
        // Packing a large workbook takes a while: it runs beside, and the windows stay alive meanwhile.
        std::exception_ptr failure;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            try {
                backend.Finish();
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
        });
        KeepAlive alive;
        while (!done) {
            alive.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
    } catch (...) {
        d_->backend.reset();
        QFile::remove(d_->partial);
        d_->closed = true;
        throw;
    }
    d_->backend.reset();
    d_->closed = true;
    PutInPlace(d_->partial, d_->path);
}

QString EscapeCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (IsXmlControl(unit)) {
            out += QStringLiteral("_x%1_").arg(QString::number(unsigned(unit), 16).toUpper().rightJustified(4, u'0'));
            continue;
        }
        // A literal "_xHHHH_" would be read back as the character it names; its underscore is escaped.
        if (unit == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' && IsHex(text[i + 2])
            && IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5])) {
            out += QStringLiteral("_x005F_");
            continue;
        }
        out += text[i];
    }
    return out;
}

QString SpreadsheetProgram()
{
    for (const char *name : {"localc", "libreoffice", "soffice", "gnumeric", "onlyoffice-desktopeditors"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void ShowInSpreadsheet(const QString &path)
{
    const QString program = SpreadsheetProgram();
    if (program.isEmpty())
        throw ResourceError(QStringLiteral("No hay un programa de hojas de cálculo en este equipo."));
    const QString name = QFileInfo(program).fileName();
    QStringList arguments;
    if (name == u"libreoffice" || name == u"soffice")
        arguments << QStringLiteral("--calc");
    arguments << QFileInfo(path).absoluteFilePath();
    StartProgram(program, arguments);
}

} // namespace tavrin
