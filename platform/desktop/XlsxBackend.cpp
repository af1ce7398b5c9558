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
        if (style.background >= 0)
            format_set_bg_color(format, lxw_color_t(style.background));
        if (style.border != WorkbookWriter::Border::None) {
            format_set_border(format,
                              style.border == WorkbookWriter::Border::Double ? LXW_BORDER_DOUBLE : LXW_BORDER_THIN);
            format_set_border_color(format, lxw_color_t(style.borderColor));
        }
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

} // namespace

std::unique_ptr<Backend> MakeXlsxBackend(const QString &partial, const QString &path)
{
    return std::make_unique<XlsxBackend>(partial, path);
}

} // namespace tavrin::workbook
