/*
 * Writes a workbook in the binary .xls format. Each cell written becomes a finished record in the
 * last sheet's buffer at once, while sheet names, styles and column widths are only collected.
 * Finish then builds the workbook stream, global tables first and sheets behind them, wraps it in
 * a compound file and writes that to the partial path. Cell records already carry their final
 * format index, so the tables built at the end must follow the order of styles_.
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

// A growing buffer that puts the lowest byte of a number first, whatever the machine's own order.
// Bits above the written width are dropped.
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
        // Copies the bit pattern instead of converting the value: 1.0 is 3FF0000000000000 in hex
        // and is written as six zero bytes, then F0 and 3F.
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

// Type and length make a header of 4 bytes, which Workbook counts on when it notes positions. The
// length has 16 bits and a long payload is not split, so the caller has to keep it short.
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
        // The check runs before either list grows; names_ and sheets_ must keep the same length,
        // since Workbook pairs them by index.
        CheckSheetName(name, names_);
        names_ << name;
        sheets_.emplace_back();
    }
    int AddStyle(const WorkbookWriter::Style &style) override
    {
        // Number 0 is the plain style that the constructor put in, so the first style added gets
        // 1.
        styles_.push_back(style);
        return int(styles_.size()) - 1;
    }
    void SetColumnWidth(int column, double width) override { Sheet().widths[column] = width; }
    void WriteText(int row, int column, const QString &text, int style) override
    {
        Bytes payload = CellHead(row, column, style);
        // 4000 characters take 8000 bytes, and the cell head, length and flag add 9. The 8009
        // bytes stay below the 8224 that the format allows in one record.
        const QString cut = text.left(MaxText);
        payload.U16(unsigned(cut.size()));
        payload.U8(1);
        payload.Utf16(cut);
        Record(Sheet().cells, 0x0204, payload);
    }
    void WriteNumber(int row, int column, double value, int style) override
    {
        // Tested before CellHead, which would already widen the sheet's used area.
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
        // The cell holds a plain number; only the number format of its style makes it appear as a
        // date.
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
        // Cleared so that a failure without a system error does not report an old one. The cause
        // is saved before close, which may change errno, and the message names the final path, not
        // the partial one.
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

    // Cells and widths go to the sheet added last; an earlier one cannot be reached again. Writing
    // before any AddSheet creates a first sheet.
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
        // Rows and columns are kept as counts, one more than the highest index: a single cell at
        // row 4, column 2 gives 5 and 3.
        sheet.rows = std::max(sheet.rows, row + 1);
        sheet.columns = std::max(sheet.columns, column + 1);
        Bytes payload;
        payload.U16(unsigned(row));
        payload.U16(unsigned(column));
        // An unknown style number falls back to the plain style 0. Style 2 becomes index 18,
        // because Workbook writes 16 other formats ahead of the styles.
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

    // Builds the stream in two steps: the global records with a zero offset for each sheet, then
    // the sheets, filling in each offset once it is known. Fonts, formats and cell formats are
    // referred to by number, so changing their order here changes how cells look.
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
            // The text format @ is built in as number 49 and needs no record. Others count up from
            // 164, without merging equal ones: the formats 0.00, @ and 0.00 get 164, 49 and 165.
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
        // Fifteen style formats and one default cell format take indexes 0 to 15, so that the
        // first of styles_ lands on FirstCellXf. Adding or removing one here would shift the
        // format of all cells.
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
            // Skips the 4 bytes of the record header to reach the sheet's offset, which is the
            // first field of the payload.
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
            // The stream begins with an exact copy of the globals, so the noted positions hold in
            // it too. The offset is the stream's length before this sheet is appended.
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
                // Widths are stored in 256ths of a character: 10.5 becomes 2688. The limit of 255
                // gives 65280, which still fits in 16 bits.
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
            // Cell records go in as they were written, in the order of the calls.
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

    // Lays the file out as a header of 512 bytes, the allocation table from sector 0, one
    // directory sector, then the stream. Sector numbers do not count the header.
    QByteArray CompoundFile(const QByteArray &stream) const
    {
        constexpr quint32 free = 0xFFFFFFFF, end = 0xFFFFFFFE, fatSector = 0xFFFFFFFD;
        const quint32 streamSectors = quint32((stream.size() + 511) / 512);
        quint32 fatSectors = 1;
        // The table has 128 entries to a sector and must also cover itself and the directory, so
        // its size is found by trial. 126 stream sectors fit in one table sector (126 + 1 + 1 =
        // 128), while 127 need two.
        while (streamSectors + 1 + fatSectors > fatSectors * 128)
            ++fatSectors;
        // The header has room for 109 table sectors and no further list is written, which limits
        // the stream to 13842 sectors, about 7 MB.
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
        // Each entry names the sector that follows, and the last one ends the chain. With one
        // table sector and 8 stream sectors, the directory is sector 1 and the stream runs from 2
        // to 9: entry 2 holds 3, and entry 9 holds the end mark.
        for (quint32 i = 0; i < streamSectors; ++i)
            fat.U32(i + 1 == streamSectors ? end : fatSectors + 2 + i);
        while (fat.Size() < qsizetype(fatSectors) * 512)
            fat.U32(free);
        file.Append(fat.Data());
        // Writes one directory entry of exactly 128 bytes, so that the four calls below fill a
        // sector. The name is padded to 32 characters, and its length counts bytes with the
        // closing zero: Workbook gives 18.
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
        // The stream's first sector comes right after the table and the directory, matching the
        // chain built above.
        entry(QStringLiteral("Workbook"), 2, free, fatSectors + 1, quint32(stream.size()));
        entry({}, 0, free, 0, 0);
        entry({}, 0, free, 0, 0);
        QByteArray bytes = file.Data();
        bytes.append(stream);
        // Fills up the last sector: a stream of 5000 bytes takes 10 sectors and gets 120 zero
        // bytes.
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

std::unique_ptr<Backend> MakeBiffBackend(const QString &partial, const QString &path)
{
    return std::make_unique<BiffBackend>(partial, path);
}

} // namespace tavrin::workbook
