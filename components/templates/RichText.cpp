/*
 * Converts between rich text (RTF) bytes and a QTextDocument. Reading is one pass over the bytes:
 * Run hands braces, control words and plain bytes to their handlers, text gathers first as
 * undecoded bytes_, then as text_, and Flush puts it into the document with the format in force.
 * Formatting lives in current_, which is saved at an opening brace and restored at the closing
 * one, so waiting text must be flushed before that state changes. Writing walks the blocks and
 * fragments first, collecting fonts and colours on the way, and then sets the tables in front of
 * the body.
 */
#include "components/templates/RichText.h"

#include "platform/core/Text.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::RichText {

namespace {

// Sizes are counted in half points, so 24 is 12 points.
constexpr int DefaultHalfPoints = 24;

// The character formatting in force. Font and colours are kept as table numbers and looked up when
// text is put into the document.
struct CharState {
    // Stays -1 until a font is chosen or \plain brings in the default one.
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    // A position in the colour table; 0 means no colour of its own, for the background as well.
    int color = 0;
    int background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // 1 raises the text, -1 lowers it, 0 leaves it on the line.
    int vertical = 0;
};

// Where the bytes of the current group go: into the document, into a table being built, or
// nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// All that a brace pair encloses. An opening brace saves a copy and the inner group starts with
// the same values, so changes made inside end with it.
struct Group {
    CharState chars;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

struct FontEntry {
    QString name;
    // 0 when the font names no code page, which leaves the document's in force.
    int codePage = 0;
};

// Turns a font's character set number into the code page of its bytes: 204 gives 1251, so that
// font's bytes are read as Cyrillic.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // 0 is the document's own code page; 2 is the symbol set, whose bytes stand for themselves.
        return 0;
    }
}

QString Decode(const QByteArray &bytes, int codePage)
{
    if (codePage == 0 || codePage == 1252)
        return FromCodePage(bytes);
    const char *name = nullptr;
    // Holds the composed name while the decoder is created from its characters, so it must live as
    // long as that use.
    QByteArray built;
    switch (codePage) {
    case 932:
        name = "Shift_JIS";
        break;
    case 936:
        name = "GBK";
        break;
    case 949:
        name = "EUC-KR";
        break;
    case 950:
        name = "Big5";
        break;
    case 10000:
        name = "macintosh";
        break;
    case 437:
    case 850:
        built = "IBM" + QByteArray::number(codePage);
        break;
    case 65001:
        name = "UTF-8";
        break;
    default:
        // Other numbers are tried under the Windows naming, 1251 as "windows-1251".
        built = "windows-" + QByteArray::number(codePage);
    }
    QStringDecoder decoder(name ? name : built.constData());
    // Which encodings exist depends on how Qt was built; for an unknown one the text is still
    // read, through the default code page.
    if (!decoder.isValid())
        return FromCodePage(bytes);
    return decoder(bytes);
}

// Reads one input into one document. Run doesn't reset the tables or the formatting, so each input
// takes a new Reader.
class Reader {
public:
    Reader(const QByteArray &input, QTextDocument &document) : input_(input), document_(document), cursor_(&document) {}

    void Run()
    {
        document_.clear();
        cursor_ = QTextCursor(&document_);
        while (position_ < input_.size()) {
            const char byte = input_[position_++];
            switch (byte) {
            case '{':
                // The waiting text belongs to the outer group and must go in with its format
                // before the inner one can change it.
                Flush();
                // A brace ends the fallback of a Unicode character, even if fewer characters came
                // than announced.
                skip_ = 0;
                // Deeper groups are passed over whole, which bounds the stack however many braces
                // the input opens.
                if (int(stack_.size()) >= MaxDepth) {
                    SkipGroup();
                    break;
                }
                stack_.push_back(current_);
                break;
            case '}':
                Flush();
                skip_ = 0;
                LeaveGroup();
                break;
            case '\\':
                Control();
                break;
            // Raw line breaks only lay out the file; paragraphs come from control words.
            case '\r':
            case '\n':
                break;
            case '\t':
                Character(u'\t');
                break;
            default:
                if (uchar(byte) >= 0x20 || byte < 0)
                    Byte(byte);
            }
        }
        // The input may end without its closing brace, leaving text still waiting.
        Flush();
        // The paragraph mark of the last paragraph is no paragraph of its own.
        if (lastWasParagraph_ && cursor_.block().length() == 1 && document_.blockCount() > 1)
            cursor_.deletePreviousChar();
        else
            ApplyParagraph(textAlignment_);
    }

private:
    void LeaveGroup()
    {
        // An entry whose name lacks its semicolon is completed by the end of its group, before the
        // destination is restored.
        if (current_.destination == Destination::FontTable)
            CommitFont();
        // A closing brace too many is ignored.
        if (stack_.empty())
            return;
        current_ = stack_.back();
        stack_.pop_back();
    }

    // Moves past the end of a group whose opening brace was already read, hence the starting depth
    // of 1.
    void SkipGroup()
    {
        int depth = 1;
        while (position_ < input_.size() && depth > 0) {
            const char byte = input_[position_++];
            // The escaped byte is stepped over so that an escaped brace isn't counted. At the very
            // end this may put position_ one past the input, which the loop conditions allow for.
            if (byte == '\\')
                ++position_;
            else if (byte == '{')
                ++depth;
            else if (byte == '}')
                --depth;
        }
    }

    // Receives a byte of text, plain or escaped, and sends it where the current destination wants
    // it. Only document text counts against the fallback in skip_.
    void Byte(char byte)
    {
        switch (current_.destination) {
        case Destination::Text:
            if (skip_ > 0) {
                --skip_;
                return;
            }
            lastWasParagraph_ = false;
            bytes_.append(byte);
            return;
        case Destination::FontTable:
            if (byte == ';')
                CommitFont();
            else if (tableFont_)
                tableName_.append(byte);
            return;
        case Destination::ColorTable:
            // A semicolon closes an entry even when no channel was given. In
            // "\colortbl;\red255\green0\blue0;" entry 0 is an invalid colour, meaning none, and
            // entry 1 is red.
            if (byte == ';') {
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        case Destination::Skip:
            return;
        }
    }

    // Adds a character that is already Unicode, for the control words and symbols that stand for
    // one.
    void Character(char16_t character)
    {
        if (current_.destination != Destination::Text)
            return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        // Bytes that wait came before this character; decoding them first keeps the order.
        DecodeBytes();
        lastWasParagraph_ = false;
        text_.append(QChar(character));
    }

    // Stores the font entry being read. A semicolon, the next font number and the end of the group
    // all lead here; once an entry is stored, a further call does nothing.
    void CommitFont()
    {
        if (!tableFont_)
            return;
        FontEntry entry;
        entry.name = Trim(Decode(tableName_, tableCodePage_ ? tableCodePage_ : ansiCodePage_));
        entry.codePage = tableCodePage_;
        fonts_[*tableFont_] = entry;
        tableFont_.reset();
        tableName_.clear();
        tableCodePage_ = 0;
    }

    // The current font's own code page goes before the document's, since one document may mix
    // scripts by font.
    [[nodiscard]] int CurrentCodePage() const
    {
        const auto font = fonts_.find(current_.chars.font);
        if (font != fonts_.end() && font->second.codePage != 0)
            return font->second.codePage;
        return ansiCodePage_;
    }

    // Decodes waiting bytes together, because one character may take several: in code page 932 the
    // bytes 82 and A0 make a single one. It must run before the font changes, as the font decides
    // the code page.
    void DecodeBytes()
    {
        if (bytes_.isEmpty())
            return;
        text_ += Decode(bytes_, CurrentCodePage());
        bytes_.clear();
    }

    [[nodiscard]] QTextCharFormat CharFormat() const
    {
        const CharState &state = current_.chars;
        QTextCharFormat format;
        const auto font = fonts_.find(state.font);
        if (font != fonts_.end() && !font->second.name.isEmpty())
            format.setFontFamilies(QStringList{font->second.name});
        format.setFontPointSize(state.halfPoints / 2.0);
        format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.italic);
        format.setFontUnderline(state.underline);
        format.setFontStrikeOut(state.strike);
        // Number 0, a number beyond the table and an entry without channels leave the property
        // unset, so the document's default colour shows.
        if (state.color > 0 && state.color < int(colors_.size()) && colors_[std::size_t(state.color)].isValid())
            format.setForeground(colors_[std::size_t(state.color)]);
        if (state.background > 0 && state.background < int(colors_.size())
            && colors_[std::size_t(state.background)].isValid())
            format.setBackground(colors_[std::size_t(state.background)]);
        if (state.vertical != 0)
            format.setVerticalAlignment(state.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                           : QTextCharFormat::AlignSubScript);
        return format;
    }

    // Puts the waiting text into the document with the format in force now; called late, it would
    // give old text the new format.
    void Flush()
    {
        DecodeBytes();
        if (text_.isEmpty())
            return;
        cursor_.insertText(text_, CharFormat());
        text_.clear();
        // Noted here because the closing brace restores the outer alignment: in "{\rtf1\qc Title}"
        // the text is centred, yet current_ is back at left when Run aligns the last paragraph.
        textAlignment_ = current_.alignment;
    }

    void ApplyParagraph(Qt::Alignment alignment)
    {
        QTextBlockFormat format = cursor_.blockFormat();
        format.setAlignment(alignment);
        cursor_.setBlockFormat(format);
    }

    // Ends a paragraph. RTF gives it the alignment in force at its mark, so the alignment is
    // applied to the finished block before the next one is opened.
    void Paragraph()
    {
        if (current_.destination != Destination::Text)
            return;
        Flush();
        ApplyParagraph(current_.alignment);
        cursor_.insertBlock(cursor_.blockFormat(), CharFormat());
        lastWasParagraph_ = true;
    }

    // Reads what follows a backslash: a symbol, or a word with an optional number. From "\fs24
    // Hola" come the word fs and 24, and the text goes on at "Hola".
    void Control()
    {
        if (position_ >= input_.size())
            return;
        const char first = input_[position_];
        if (!std::isalpha(uchar(first))) {
            ++position_;
            Symbol(first);
            return;
        }
        QByteArray word;
        while (position_ < input_.size() && std::isalpha(uchar(input_[position_])) && word.size() < 32)
            word.append(input_[position_++]);
        bool hasNumber = false;
        bool negative = false;
        qint64 number = 0;
        if (position_ < input_.size() && input_[position_] == '-') {
            negative = true;
            ++position_;
        }
        int digits = 0;
        while (position_ < input_.size() && std::isdigit(uchar(input_[position_]))) {
            // Later digits are consumed but not added, so number can't overflow; 9999999999 still
            // fits and is then clamped to 2147483647.
            if (digits < 10)
                number = number * 10 + (input_[position_] - '0');
            ++digits;
            ++position_;
            hasNumber = true;
        }
        // One blank after a word is its delimiter and no text; a second one would be text.
        if (position_ < input_.size() && input_[position_] == ' ')
            ++position_;
        const int parameter = int(std::clamp<qint64>(negative ? -number : number, -2147483647, 2147483647));
        Word(word, hasNumber, parameter);
    }

    void Symbol(char symbol)
    {
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            Byte(symbol);
            return;
        case '\'': {
            // Fewer than two bytes are left for the hexadecimal value, so reading ends.
            if (position_ + 2 > input_.size()) {
                position_ = input_.size();
                return;
            }
            bool converted = false;
            // "\'e9" gives 233, a byte that is decoded later with its neighbours; two bytes that
            // form no number are dropped.
            const int value = input_.mid(position_, 2).toInt(&converted, 16);
            position_ += 2;
            if (converted)
                Byte(char(value));
            return;
        }
        case '*':
            // Marks a group that readers may ignore: text before the mark goes in first, then the
            // rest is passed over until the closing brace restores the destination.
            Flush();
            current_.destination = Destination::Skip;
            return;
        case '~':
            Character(u'\u00A0');
            return;
        case '_':
            Character(u'\u2011');
            return;
        case '\r':
        case '\n':
            Paragraph();
            return;
        default:
            return;
        }
    }

    // Carries out one control word. Characters, skipped data and fallbacks are settled first; the
    // rest flushes the waiting text and then changes the state. A word that no branch knows has no
    // effect beyond the flush.
    void Word(const QByteArray &word, bool hasNumber, int parameter)
    {
        if (word == "u") {
            // A Unicode character, followed by its fallback in the code page, which is skipped.
            if (current_.destination == Destination::Text) {
                DecodeBytes();
                if (skip_ > 0)
                    skip_ = 0;
                lastWasParagraph_ = false;
                text_.append(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter)));
                // Counted down by Byte, Character and the control words that follow, so that the
                // substitute for older readers isn't shown as well.
                skip_ = current_.unicodeSkip;
            }
            return;
        }
        if (word == "bin") {
            // Binary data of that many bytes, which no reader of ours shows.
            position_ = std::min<qsizetype>(input_.size(), position_ + std::max(parameter, 0));
            return;
        }
        // A control word in the fallback of a Unicode character counts as one of its characters.
        if (skip_ > 0 && current_.destination == Destination::Text && !IsDestination(word)) {
            // These words shape paragraphs and formatting, so they end the fallback and take
            // effect instead of being counted away.
            if (word != "par" && word != "pard" && word != "plain") {
                --skip_;
                return;
            }
            skip_ = 0;
        }
        // The waiting text must take the format that held until this word.
        Flush();
        CharState &chars = current_.chars;
        // A switch without a number turns on, with 0 off: \b and \b1 start bold, \b0 ends it.
        const bool on = !hasNumber || parameter != 0;
        if (word == "par" || word == "sect" || word == "page")
            Paragraph();
        else if (word == "line")
            Character(u'\u2028');
        else if (word == "tab")
            Character(u'\t');
        else if (word == "emdash")
            Character(u'\u2014');
        else if (word == "endash")
            Character(u'\u2013');
        else if (word == "bullet")
            Character(u'\u2022');
        else if (word == "lquote")
            Character(u'\u2018');
        else if (word == "rquote")
            Character(u'\u2019');
        else if (word == "ldblquote")
            Character(u'\u201C');
        else if (word == "rdblquote")
            Character(u'\u201D');
        else if (word == "emspace" || word == "enspace" || word == "qmspace")
            Character(u' ');
        else if (word == "pard")
            current_.alignment = Qt::AlignLeft;
        else if (word == "plain")
            chars = CharState{defaultFont_};
        else if (word == "ql")
            current_.alignment = Qt::AlignLeft;
        else if (word == "qr")
            current_.alignment = Qt::AlignRight;
        else if (word == "qc")
            current_.alignment = Qt::AlignHCenter;
        else if (word == "qj")
            current_.alignment = Qt::AlignJustify;
        else if (word == "f")
            FontWord(parameter);
        else if (word == "fs")
            chars.halfPoints = hasNumber ? std::clamp(parameter, 2, 3276) : DefaultHalfPoints;
        else if (word == "cf")
            chars.color = std::max(parameter, 0);
        else if (word == "cb" || word == "highlight" || word == "chcbpat")
            chars.background = std::max(parameter, 0);
        else if (word == "b")
            chars.bold = on;
        else if (word == "i")
            chars.italic = on;
        else if (word == "strike")
            chars.strike = on;
        else if (word == "ul")
            chars.underline = on;
        else if (word == "ulnone")
            chars.underline = false;
        else if (word.startsWith("ul") && word != "ulc")
            chars.underline = true;
        else if (word == "super")
            chars.vertical = 1;
        else if (word == "sub")
            chars.vertical = -1;
        else if (word == "nosupersub")
            chars.vertical = 0;
        else if (word == "uc")
            current_.unicodeSkip = std::clamp(parameter, 0, 10);
        else if (word == "ansicpg")
            ansiCodePage_ = parameter;
        else if (word == "mac")
            ansiCodePage_ = 10000;
        else if (word == "pc")
            ansiCodePage_ = 437;
        else if (word == "pca")
            ansiCodePage_ = 850;
        else if (word == "deff")
            defaultFont_ = parameter;
        else if (word == "fcharset")
            tableCodePage_ = CodePageOfCharset(parameter);
        else if (word == "cpg")
            tableCodePage_ = parameter;
        else if (word == "red" || word == "green" || word == "blue")
            ColorWord(word, parameter);
        else if (word == "fonttbl")
            current_.destination = Destination::FontTable;
        else if (word == "colortbl") {
            current_.destination = Destination::ColorTable;
            // Colour numbers count from the start of this table, so entries of an earlier one must
            // go.
            colors_.clear();
        } else if (IsDestination(word))
            current_.destination = Destination::Skip;
    }

    // Tells whether a word opens a group whose content is no body text, such as style names,
    // headers or picture data, which would otherwise show up in the document.
    static bool IsDestination(const QByteArray &word)
    {
        static const char *const skipped[] = {"stylesheet",
                                              "info",
                                              "pict",
                                              "object",
                                              "header",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footer",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "listtable",
                                              "listoverridetable",
                                              "revtbl",
                                              "fldinst",
                                              "themedata",
                                              "colorschememapping",
                                              "latentstyles",
                                              "datastore",
                                              "pntext",
                                              "pntxta",
                                              "pntxtb",
                                              "listtext",
                                              "nonshppict",
                                              "xmlnstbl",
                                              "rsidtbl",
                                              "generator",
                                              "userprops",
                                              "pgdsctbl",
                                              "ftnsep",
                                              "ftnsepc",
                                              "aftnsep",
                                              "aftnsepc",
                                              "shp",
                                              "shpinst",
                                              "sp",
                                              "docvar",
                                              "filetbl",
                                              "mmathPr",
                                              "atnid",
                                              "annotation"};
        for (const char *name : skipped) {
            if (word == name)
                return true;
        }
        return false;
    }

    // The same word has two uses: inside the font table it opens an entry, elsewhere it chooses
    // the font.
    void FontWord(int number)
    {
        if (current_.destination == Destination::FontTable) {
            // Completes a preceding entry that had no semicolon, before its number is overwritten.
            CommitFont();
            tableFont_ = number;
            return;
        }
        current_.chars.font = number;
    }

    void ColorWord(const QByteArray &word, int value)
    {
        if (current_.destination != Destination::ColorTable)
            return;
        const int channel = std::clamp(value, 0, 255);
        if (word == "red")
            red_ = channel;
        else if (word == "green")
            green_ = channel;
        else
            blue_ = channel;
        // Tells black, given as three zeros, from an entry without channels; both leave the three
        // values at 0.
        colorSet_ = true;
    }

    // A reference, so the bytes must outlive the Reader.
    const QByteArray &input_;
    qsizetype position_ = 0;
    QTextDocument &document_;
    QTextCursor cursor_;
    std::vector<Group> stack_;
    Group current_;
    std::map<int, FontEntry> fonts_;
    std::vector<QColor> colors_;
    int ansiCodePage_ = 1252;
    // The font that \plain goes back to.
    int defaultFont_ = 0;
    // Text not yet decoded. It follows whatever text_ holds, so it has to be decoded before
    // anything is appended there.
    QByteArray bytes_;
    QString text_;
    int skip_ = 0;
    // True from a paragraph mark until the next text; Run uses it to drop the empty block that a
    // final mark leaves.
    bool lastWasParagraph_ = false;
    /// The alignment in force where the last paragraph's text was, which its end takes when no mark ends it.
    Qt::Alignment textAlignment_ = Qt::AlignLeft;
    // The number of the font entry being read, empty between entries; bytes that come then are
    // ignored.
    std::optional<int> tableFont_;
    QByteArray tableName_;
    int tableCodePage_ = 0;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorSet_ = false;
};

QByteArray Escaped(QStringView text)
{
    QByteArray out;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += '\\';
            out += char(code);
        } else if (code == u'\t') {
            out += "\\tab ";
        } else if (code == u'\u2028' || code == u'\n') {
            out += "\\line ";
        } else if (code == u'\u00A0') {
            out += "\\~";
        } else if (code < 0x20) {
            // Other control characters are left out, as Run would drop them on reading.
            continue;
        } else if (code < 0x80) {
            out += char(code);
        } else {
            const QByteArray byte = ToCodePage(QString(character));
            if (byte.size() == 1 && FromCodePage(byte) == QString(character)) {
                out += "\\'" + QByteArray::number(uchar(byte[0]), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(int(qint16(code))) + '?';
            }
        }
    }
    return out;
}

} // namespace

// Judges by the first bytes alone, so a blank or a byte order mark in front makes the data count
// as plain text.
bool IsRichText(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

// Replaces the document's whole content, since Run clears it first.
void Read(const QByteArray &rtf, QTextDocument &document)
{
    Reader reader(rtf, document);
    reader.Run();
}

// Makes the body before the header, because the font and colour tables are complete only after all
// fragments have been seen.
QByteArray Write(const QTextDocument &document)
{
    QStringList fonts;
    std::vector<QColor> colors;
    auto fontIndex = [&](const QString &family) {
        qsizetype index = fonts.indexOf(family);
        if (index < 0) {
            fonts.append(family);
            index = fonts.size() - 1;
        }
        return index;
    };
    // Numbers start at 1, as entry 0 of the table written below is the empty one; the first colour
    // found gets 1.
    auto colorIndex = [&](const QColor &color) {
        for (std::size_t index = 0; index < colors.size(); ++index) {
            if (colors[index] == color)
                return int(index) + 1;
        }
        colors.push_back(color);
        return int(colors.size());
    };
    const QString defaultFamily = document.defaultFont().family();
    // Registered first so that it is number 0, the one \deff0 names.
    fontIndex(defaultFamily);

    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each paragraph starts from a reset, so nothing carries over from the one before.
        body += "\\pard\\plain";
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            body += "\\qc";
        else if (alignment & Qt::AlignRight)
            body += "\\qr";
        else if (alignment & Qt::AlignJustify)
            body += "\\qj";
        else
            body += "\\ql";
        body += '\n';
        for (QTextBlock::iterator run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QStringList families = format.fontFamilies().toStringList();
            QString family = families.isEmpty() ? defaultFamily : families.front();
            // A semicolon would end the entry in the font table too early.
            family.replace(u';', u',');
            const qreal points =
                format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
            // The braces confine the settings to this fragment. The size is doubled into half
            // points, 11.5 becoming 23, and is at least 1 point even if the default font has no
            // point size.
            body += "{\\f" + QByteArray::number(fontIndex(family)) + "\\fs"
                    + QByteArray::number(qRound(std::max<qreal>(points, 1) * 2));
            if (format.fontWeight() >= QFont::Bold)
                body += "\\b";
            if (format.fontItalic())
                body += "\\i";
            if (format.fontUnderline())
                body += "\\ul";
            if (format.fontStrikeOut())
                body += "\\strike";
            if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                body += "\\super";
            else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                body += "\\sub";
            // Written only when the fragment sets a colour, so the rest keeps following the
            // reader's default.
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                body += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                body += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
            // The blank ends the last control word; without it, text that begins with a digit
            // would be read as part of that word's number.
            body += ' ' + Escaped(fragment.text()) + "}";
        }
        // The last paragraph gets no mark, as the end of the document closes it.
        if (block.next().isValid())
            body += "\\par\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype index = 0; index < fonts.size(); ++index) {
        QString name = fonts[index];
        out += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset0 " + Escaped(name) + ";}";
    }
    // The semicolon right after the word is the empty entry 0, which makes the numbers from
    // colorIndex fit.
    out += "}\n{\\colortbl;";
    for (const QColor &color : colors)
        out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) + "\\blue"
               + QByteArray::number(color.blue()) + ';';
    out += "}\n" + body + "\n}";
    return out;
}

} // namespace tavrin::RichText
