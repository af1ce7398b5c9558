/*
 * Exercises RTF reading and writing on QTextDocument, and then the control that builds a document
 * from a template file and two datasets. The RichText tests work on strings or on the sample
 * letter and look at text, block alignment and character format. The Template tests write a
 * template to a scratch file, hand its path to the control, call CrearDocumento and read the
 * control's text. Marks in square brackets take values from the master record, while a line that
 * starts with @ and holds marks in braces is repeated for the detail records. Settings stay on the
 * control between calls, so a test that changes the date format or the datasets affects what it
 * fills next.
 */
#include "components/templates/REditTavrin.h"
#include "components/templates/RichText.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/data/Field.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <random>

namespace tavrin {
namespace {

// Reads the sample from the source tree at each call, so a test may damage or copy its bytes
// without affecting another.
QByteArray Letter()
{
    return ReadFile(SourcePath("tests/components/templates/carta.rtf"));
}

/// The format of the character at that position of the document.
QTextCharFormat FormatAt(QTextDocument &document, const QString &text)
{
    // The first occurrence counts, so the text must be long enough to single out the place meant.
    // When nothing is found the expectation fails but the function goes on with -1, which makes
    // the cursor position 0.
    const int at = int(document.toPlainText().indexOf(text));
    EXPECT_GE(at, 0) << text.toStdString();
    QTextCursor cursor(&document);
    // A cursor without a selection reports the format of the character before it, so it has to
    // stand one past the character wanted: for text found at 0 it goes to 1.
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

TEST(RichText, ReadsALetterThatAWordProcessorWrote)
{
    QTextDocument document;
    RichText::Read(Letter(), document);
    const QStringList lines = document.toPlainText().split(u'\n');
    // Must stop the test when it fails, because the checks below index lines up to 9.
    ASSERT_EQ(lines.size(), 10) << document.toPlainText().toStdString();
    EXPECT_EQ(lines[0], "CERTIFICADO LABORAL");
    EXPECT_EQ(lines[1], "Bogotá, [FEC_HOY]");
    EXPECT_EQ(lines[3], "[NOM_EMPL] [APE_EMPL    ]") << "a mark split over runs reads whole";
    EXPECT_EQ(lines[4], "Correo:\t[BOX_MAIL]");
    EXPECT_EQ(lines[5], "Por medio de la presente certificamos que el señor [NOM_EMPL] trabaja con nosotros desde el "
                        "[FEC_INGR], con un salario de [SAL_BASI] € mensuales. Café, niño, año – “comillas”.");
    EXPECT_EQ(lines[7], "@{COD  }\t{NOMBRE    } {VALOR    }");
    EXPECT_EQ(lines[9], "Recursos Humanos 人事");

    // The mask drops the vertical and other flags, so that the comparison is on the horizontal
    // alignment alone.
    EXPECT_EQ(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(document.findBlockByNumber(5).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    const QTextCharFormat title = FormatAt(document, "CERTIFICADO");
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    // The look changes inside one mark: the E of EMPL] is italic while the bracket that opens
    // [NOM_EMPL] is not. It is the mark split over runs that still has to read as one piece of
    // text.
    EXPECT_TRUE(FormatAt(document, "EMPL]").fontItalic());
    EXPECT_FALSE(FormatAt(document, "[NOM_EMPL]").fontItalic());
    // The word after the mark leads the search to the paragraph about the salary, past the earlier
    // [NOM_EMPL] in the name line.
    EXPECT_TRUE(FormatAt(document, "[NOM_EMPL] trabaja").fontUnderline());
    EXPECT_EQ(FormatAt(document, "[BOX_MAIL]").foreground().color(), QColor(0xC0, 0, 0));
    const QTextCharFormat mono = FormatAt(document, "Recursos");
    EXPECT_EQ(mono.fontFamilies().toStringList(), QStringList{"Liberation Mono"});
    EXPECT_EQ(mono.fontPointSize(), 10);
    EXPECT_FALSE(document.toPlainText().contains("Times New Roman")) << "the font table is not text";
}

TEST(RichText, ReadsCodePagesEscapesAndSkipsWhatItDoesNotKnow)
{
    const struct {
        const char *rtf, *text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1252 Caf\'e9 \'80})", "Café €"},
        {R"({\rtf1\ansi\ansicpg1251 \'c0\'e1\'e2})", "Абв"},
        {R"({\rtf1{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'c0\f0 \'c0})", "АÀ"},
        {R"({\rtf1\uc1 \u8364?\u-10179?\u-8704? \uc0\u241 x})", "€😀 ñx"},
        {R"({\rtf1\uc2 \u233\'65\'65z})", "éz"},
        {R"({\rtf1 a{\*\desconocido {b} c}d{\info{\title T}}e{\pict\bin3 {}\}f})", "adef"},
        {R"({\rtf1 uno\par dos\tab tres\line cuatro\~\{\}\\})", "uno\ndos\ttres\ncuatro {}\\"},
        {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt enlace}}})", "enlace"},
        {R"({\rtf1 sin cerrar {\b negrita)", "sin cerrar negrita"},
        {R"({\rtf1 de m\'e1s}}} cola})", "de más cola"},
        {R"({\rtf1 \'4)", ""},
        {R"({\rtf1 x\par})", "x"},
    };
    for (const auto &[rtf, text] : cases) {
        QTextDocument document;
        // Damaged input has to give what can be read, not an error: unclosed groups end with the
        // data, surplus closing braces are passed over and the text after them is kept, and a
        // hexadecimal escape cut short yields nothing.
        RichText::Read(QByteArray(rtf), document);
        // toPlainText writes a newline for a paragraph and for a line break alike, and a plain
        // blank for a no-break one, so these cases cannot tell \par from \line or \~ from a blank.
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(text)) << rtf;
    }
}

TEST(RichText, WritesWhatItReadsBack)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontFamilies(QStringList{"Liberation Sans"});
    plain.setFontPointSize(11);
    // Copied after the family and size are set, so that the two runs of the first block differ in
    // weight and colour alone.
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 0x80, 0));
    QTextCharFormat other = plain;
    other.setFontFamilies(QStringList{"Liberation Mono"});
    // RTF states sizes in half points, so 9.5 must travel as 19; a writer that rounded to whole
    // points would lose it.
    other.setFontPointSize(9.5);
    other.setFontItalic(true);
    other.setFontUnderline(true);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText("Señor ", plain);
    // Braces and the backslash are RTF syntax and have to be escaped on writing, or the reader
    // would take them for groups and control words.
    cursor.insertText("Íñigo {\\} €", bold);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText("uno\tdos 人事 😀", other);

    QTextDocument read;
    RichText::Read(RichText::Write(document), read);
    EXPECT_EQ(read.toPlainText(), document.toPlainText());
    // A paragraph mark written after the last block must not come back as a third, empty one.
    EXPECT_EQ(read.blockCount(), 2);
    EXPECT_EQ(read.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(read.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextCharFormat name = FormatAt(read, "Íñigo");
    EXPECT_EQ(name.fontWeight(), QFont::Bold);
    EXPECT_EQ(name.foreground().color(), QColor(0, 0x80, 0));
    // The S of the first run must stay normal, which shows that the bold run after it does not
    // spill backwards.
    EXPECT_EQ(FormatAt(read, "Señor").fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatAt(read, "Señor").fontPointSize(), 11);
    const QTextCharFormat mono = FormatAt(read, "dos");
    EXPECT_EQ(mono.fontFamilies().toStringList(), QStringList{"Liberation Mono"});
    EXPECT_EQ(mono.fontPointSize(), 9.5);
    EXPECT_TRUE(mono.fontItalic());
    EXPECT_TRUE(mono.fontUnderline());
}

TEST(RichText, SurvivesGeneratedAndDamagedInput)
{
    const QByteArray letter = Letter();
    // The fixed seed makes each run try the same damage, so a failure can be repeated.
    std::mt19937 random(5150);
    const QByteArray pieces[] = {"{",   "}",      "\\",       "\\'",  "\\u-",      "\\bin99999 ",
                                 "\\*", "\\uc9 ", "\\par",    "\\f",  "\\fonttbl", "\\colortbl",
                                 ";",   "\\'zz",  "\\u65535", "\xff", "\0"};
    for (int round = 0; round < 3000; ++round) {
        // Keeps from 0 to size - 1 bytes, so the end of the letter is cut off each time. The
        // letter must not be empty, or the remainder would divide by zero.
        QByteArray damaged = letter.left(qsizetype(random() % unsigned(letter.size())));
        for (int change = 0; change < 8; ++change) {
            // The + 1 allows an insertion at the very end and keeps the divisor above zero when
            // the cut left nothing.
            const qsizetype at = qsizetype(random() % unsigned(damaged.size() + 1));
            damaged.insert(at, pieces[random() % std::size(pieces)]);
        }
        QTextDocument document;
        RichText::Read(damaged, document);
        // An empty document already counts one character, its final paragraph separator, hence the
        // + 1. Beyond that, no character may appear that has no byte of input behind it, so
        // damaged numbers cannot blow up the document.
        EXPECT_LE(document.characterCount(), damaged.size() + 1);
    }
    QTextDocument deep;
    // The b sits 100000 groups deep and is lost, but the closing braces must still be matched with
    // the skipped opening ones, or the c would not be back in the outer group.
    RichText::Read("{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}", deep);
    EXPECT_EQ(deep.toPlainText(), "ac") << "groups beyond the depth bound are skipped whole";
}

/// An employee with its concepts, and a control to fill from a template.
class Template : public testing::Test {
protected:
    Template()
    {
        master_.CreateDataSet({{"NOM_EMPL", FieldType::String, 40},
                               {"APE_EMPL", FieldType::String, 40},
                               {"COD_EMPL", FieldType::Integer},
                               {"BOX_MAIL", FieldType::String, 80},
                               {"FEC_INGR", FieldType::DateTime},
                               {"SAL_BASI", FieldType::Float}});
        // The surname holds brackets on purpose: a value put into the text must not be searched
        // for marks again.
        master_.AppendRecord(
            {"Juan Pérez", "Ruiz [jefe]", 123, "juan@empresa.com", ToValue(DateTime(2017, 3, 5, 8, 30)), 1500000.5});
        detail_.CreateDataSet({{"COD", FieldType::SmallInt},
                               {"NOMBRE", FieldType::String, 40},
                               {"VALOR", FieldType::Float},
                               {"FECHA", FieldType::Date}});
        detail_.AppendRecord({1, "SUELDO", 1500000.5, ToValue(DateTime(2024, 1, 31))});
        detail_.AppendRecord({20, "AUXILIO DE TRANSPORTE", NullValue(), NullValue()});
        detail_.AppendRecord({300, "BONO", 250.25, NullValue()});
        // Appending leaves the cursor on the last record.
        detail_.First();
        edit_.SetSetDatos(&master_);
        edit_.SetSetDetalle(&detail_);
        edit_.resize(640, 400);
    }

    // Writes the text to one scratch path, replacing what an earlier call left, and returns what
    // the control shows after the run. The detail switch is set at each call, but the date format
    // stays as the test last set it. Errors from CrearDocumento pass through to the caller.
    QString Fill(const QString &text, bool detail = false)
    {
        const QString path = ScratchPath("plantilla.txt");
        ReplaceFile(path, text.toUtf8());
        edit_.SetPlantilla(path);
        edit_.SetIncluirDetalle(detail);
        edit_.CrearDocumento();
        return edit_.toPlainText();
    }

    // Turns the Error that Fill throws into its message. An empty result means that nothing was
    // thrown; exceptions of other types are not caught here.
    QString Failure(const QString &text, bool detail = false)
    {
        try {
            Fill(text, detail);
        } catch (const Error &error) {
            return error.Message();
        }
        return {};
    }

    SClientDataSet master_;
    SClientDataSet detail_;
    // Declared after the datasets, so it is destroyed before the two objects it was given pointers
    // to.
    TREditTavrin edit_;
};

TEST_F(Template, PutsTheMasterValuesInTheMarks)
{
    // Blanks inside a mark ask for a fixed width, that of the whole mark with its brackets.
    // [COD_EMPL   ] is 13 wide, so 123 gets ten blanks, and [BOX_MAIL  ] is 12 wide, so the
    // address is cut to juan@empresa. Without blanks the value goes in whole. A bracket not closed
    // on its own line stays as text.
    const struct {
        const char *format, *text, *filled;
    } cases[] = {
        {"", "Señor [NOM_EMPL]", "Señor Juan Pérez"},
        {"", "[COD_EMPL   ]|", "123          |"},
        {"", "[NOM_EMPL ][BOX_MAIL  ]", "Juan Pérez juan@empresa"},
        {"dd/mm/yyyy", "[FEC_INGR] y [FEC_INGR     ]", "05/03/2017 y 05/03/2017     "},
        {"", "[FEC_INGR]", "05/03/2017 08:30:00"},
        {"", "Correo [BOX_MAIL]", "Correo juan@empresa.com"},
        {"", "Un [ sin cierre\n[NOM_EMPL] y otro [", "Un [ sin cierre\nJuan Pérez y otro ["},
        {"", "[APE_EMPL] [NOM_EMPL]", "Ruiz [jefe] Juan Pérez"},
    };
    for (const auto &[format, text, filled] : cases) {
        // Set for each case, the empty one included, because the control keeps the format of the
        // case before.
        edit_.SetFormatoFecha(format);
        EXPECT_EQ(Fill(QString::fromUtf8(text)), QString::fromUtf8(filled)) << text;
    }
}

TEST_F(Template, RepeatsTheDetailLineForEachRecord)
{
    // {COD  } is 7 wide and the blank after it 1, so the name starts at column 8. {NOMBRE    } is
    // 12 wide and cuts the second name to AUXILIO DE T. {VALOR} is 7 wide, which cuts 1500000,5 to
    // 1500000 and pads 250,25 with one blank.
    const QString filled =
        Fill("Conceptos:\n@{COD  } {NOMBRE    } {VALOR}{FECHA}|\nFin de [NOM_EMPL] [BOX_MAIL]", true);
    // Text between marks gives only its width; a mark without blanks writes nothing for a null value, blanks for a
    // date, and is cut to its own width too.
    EXPECT_EQ(filled, "Conceptos:\n"
                      "1       SUELDO       1500000       \n"
                      "20      AUXILIO DE T \n"
                      "300     BONO         250,25 \n"
                      "\n"
                      "Fin de Juan Pérez juan@empresa.com")
        << filled.toStdString();
    EXPECT_TRUE(detail_.Eof()) << "the detail is left at its end";
}

TEST_F(Template, FillsTheLetterKeepingItsLook)
{
    const QString path = ScratchPath("carta.rtf");
    ReplaceFile(path, Letter());
    edit_.SetPlantilla(path);
    edit_.SetIncluirDetalle(true);
    edit_.SetFormatoFecha("d 'de' mmmm 'de' yyyy");
    // The letter asks for FEC_HOY, which the fixture's master does not have, and an unknown field
    // is an error. The control points at the same dataset object, so it needs no new SetSetDatos.
    master_.Close();
    master_.CreateDataSet({{"NOM_EMPL", FieldType::String, 40},
                           {"APE_EMPL", FieldType::String, 40},
                           {"BOX_MAIL", FieldType::String, 80},
                           {"FEC_INGR", FieldType::DateTime},
                           {"SAL_BASI", FieldType::Float},
                           {"FEC_HOY", FieldType::DateTime}});
    master_.AppendRecord(
        {"Ana", "Gómez", "ana@empresa.com", ToValue(DateTime(2019, 2, 1)), 2000000, ToValue(DateTime(2024, 3, 15))});
    edit_.CrearDocumento();

    QTextDocument &document = *edit_.document();
    const QStringList lines = document.toPlainText().split(u'\n');
    EXPECT_EQ(lines[1], "Bogotá, 15 de marzo de 2024");
    // [APE_EMPL    ] is 14 wide, so the five letters of the surname are followed by nine blanks.
    EXPECT_EQ(lines[3], "Ana Gómez         ");
    EXPECT_EQ(lines[4], "Correo:\tana@empresa.com");
    EXPECT_TRUE(lines[5].startsWith("Por medio de la presente certificamos que el señor Ana trabaja con nosotros desde "
                                    "el 1 de febrero de 2019, con un salario de 2000000 €"))
        << lines[5].toStdString();
    // The tab of the template counts as one blank of width. {VALOR    } is 11 wide, room for the
    // nine characters of the value and two blanks. The detail takes several lines from here on, so
    // later indexes no longer match those of the letter.
    EXPECT_EQ(lines[7], "1       SUELDO       1500000,5  ");
    EXPECT_EQ(FormatAt(document, "Ana Gómez").fontWeight(), QFont::Bold) << "the value takes the look of its mark";
    EXPECT_EQ(FormatAt(document, "ana@").foreground().color(), QColor(0xC0, 0, 0));
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    edit_.show();
    Screenshot(edit_, "plantilla-carta");
    const QString saved = ScratchPath("carta-llena.rtf");
    // Saving and reading again checks that the filled text survives the writer too, not just the
    // screen.
    edit_.SaveToFile(saved);
    QTextDocument again;
    RichText::Read(ReadFile(saved), again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
}

TEST_F(Template, APlainTemplateInTheOlderCodePageReadsAsItsLetters)
{
    const QString path = ScratchPath("plantilla-1252.txt");
    // These bytes are not valid UTF-8, unlike the files that Fill writes, so the control has to
    // tell the two encodings apart. In code page 1252, f1 is ñ, 80 the euro sign, and 93 and 94
    // the curly quotes. The final CR LF must give a single newline.
    ReplaceFile(path, QByteArray("Se\xf1or [NOM_EMPL], a\xf1o \x80 \x93listo\x94\r\n"));
    edit_.SetPlantilla(path);
    edit_.CrearDocumento();
    EXPECT_EQ(edit_.toPlainText(), QString::fromUtf8("Señor Juan Pérez, año € “listo”\n"));
}

TEST_F(Template, TellsWhatIsMissing)
{
    EXPECT_EQ(Failure("[NO_EXISTE]").isEmpty(), false);
    EXPECT_NE(Failure("Hola [NO_EXISTE]").indexOf("NO_EXISTE"), -1);
    // Gives the control some content, so that the check below can show that a refused run leaves
    // it alone.
    edit_.setPlainText("lo de antes");
    edit_.SetPlantilla({});
    try {
        edit_.CrearDocumento();
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "Plantilla Para Documento No Existe!!!");
    }
    EXPECT_EQ(edit_.toPlainText(), "lo de antes") << "the control is not touched";
    edit_.SetPlantilla(ScratchPath("no-existe.rtf"));
    EXPECT_THROW(edit_.CrearDocumento(), Error);
    // The expectation above has already proved that the call throws, so this block looks at the
    // message alone.
    try {
        edit_.CrearDocumento();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "Problemas Abriendo Plantilla Para Generar Documento!!!");
    }
    // Has neither datasets nor a template, and the message names the dataset: that check comes
    // before the one on the template.
    TREditTavrin alone;
    try {
        alone.CrearDocumento();
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "No Existe Set de Datos Para Generar Documento!!!");
    }
    // The master is still set; asking for the detail without one is enough to be refused with the
    // same message.
    edit_.SetSetDetalle(nullptr);
    EXPECT_EQ(Failure("x", true), "No Existe Set de Datos Para Generar Documento!!!");
}

TEST_F(Template, WithoutTheDetailTheMarkedLinesStay)
{
    // With the detail off, the line that starts with @ is ordinary text: its braces are kept as
    // written, yet the master mark in it is still filled.
    EXPECT_EQ(Fill("@{COD} y [NOM_EMPL]"), "@{COD} y Juan Pérez");
}

} // namespace
} // namespace tavrin
