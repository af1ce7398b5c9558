/*
 * Exercises reading and writing ini files through Profile, using scratch copies of one sample
 * text. Prepared() writes the sample anew, so a test that calls it starts from known bytes
 * whatever ran before. The reading tests look names up in another case and expect the caller's
 * default where nothing usable is found. The writing tests build a new Profile for each write and
 * compare the whole file with an edited copy of the sample, so a stray change to another line
 * shows as well. Refusals are expected as FileError.
 */
#include "platform/core/Profile.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Written as the installation leaves it: comments, blank lines, odd spacing, quotes and the Windows code page.
const QByteArray textos = "; Configuraci\xF3n local\r\n"
                          "[CORREO]\r\n"
                          "SERVIDOR = smtp.ejemplo.co \r\n"
                          "Port=587\r\n"
                          "\r\n"
                          "; sin TLS\r\n"
                          "[Version]\r\n"
                          "MSSQL=noventa\r\n"
                          "ORA=0x1F\r\n"
                          "PG=$10\r\n"
                          "Lejos=99999999999\r\n"
                          "[RUTA]\r\n"
                          "WINWORD=\"C:\\Archivos de programa\\Word\\winword.exe\"\r\n"
                          "Due\xF1o=Pe\xF1"
                          "a\r\n"
                          "vac\xEDo=\r\n";

// Returns the path rather than a Profile, because the writing tests reopen the file and also read
// its raw bytes.
QString Prepared()
{
    const QString path = ScratchPath("Textos.ini");
    ReplaceFile(path, textos);
    return path;
}

TEST(Profile, ReadsNamesInAnyCase)
{
    const Profile profile(Prepared());
    // DUEÑO must find the key stored with the byte F1, so the bytes are decoded before names are
    // compared, and case is ignored for accented letters too. A key with nothing after its equals
    // sign gives an empty text, while a missing key or section gives the default.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"correo", "servidor", "smtp.ejemplo.co"},
        {"CORREO", "PORT", "587"},
        {"ruta", "winword", "C:\\Archivos de programa\\Word\\winword.exe"},
        {"RUTA", "DUEÑO", "Peña"},
        {"RUTA", "vacío", ""},
        {"RUTA", "falta", "(por omisión)"},
        {"FALTA", "SERVIDOR", "(por omisión)"},
    };
    for (const auto &[section, key, value] : cases)
        EXPECT_EQ(profile.ReadString(QString::fromUtf8(section), QString::fromUtf8(key), "(por omisión)"),
                  QString::fromUtf8(value))
            << section << " " << key;
    EXPECT_TRUE(profile.SectionExists(u"version"));
    // This text stands in the sample only behind a semicolon, and a comment opens no section.
    EXPECT_FALSE(profile.SectionExists(u"sin TLS"));
    EXPECT_TRUE(profile.ValueExists(u"ruta", u"VACÍO"));
}

TEST(Profile, ReadsIntegersOrTheDefault)
{
    const Profile profile(Prepared());
    // The default is 65. ORA gives 1 * 16 + 15 = 31 and the dollar sign also marks hexadecimal, so
    // PG gives 16. A word, a number beyond 32 bits and a missing key all fall back to 65 instead
    // of throwing or being cut short.
    const struct {
        const char *key;
        int value;
    } cases[] = {{"MSSQL", 65}, {"ORA", 31}, {"PG", 16}, {"Lejos", 65}, {"falta", 65}};
    for (const auto &[key, value] : cases)
        EXPECT_EQ(profile.ReadInteger(u"VERSION", QString::fromUtf8(key), 65), value) << key;
    EXPECT_EQ(profile.ReadInteger(u"correo", u"port", 0), 587);
}

TEST(Profile, ReadsASectionInFileOrder)
{
    const Profile profile(Prepared());
    // The values come back as raw text, including those that ReadInteger would turn down.
    EXPECT_EQ(profile.ReadSection(u"version"),
              Profile::Entries({{"MSSQL", "noventa"}, {"ORA", "0x1F"}, {"PG", "$10"}, {"Lejos", "99999999999"}}));
    EXPECT_TRUE(profile.ReadSection(u"falta").isEmpty());
}

TEST(Profile, WritesOneLineAndKeepsTheBytesOfTheOthers)
{
    const QString path = Prepared();
    Profile(path).WriteString("correo", "port", "25");
    QByteArray expected = textos;
    // The key was given as "port", yet the line keeps its stored spelling; only the value changes.
    expected.replace("Port=587", "Port=25");
    EXPECT_EQ(ReadFile(path), expected);

    Profile(path).WriteString("Correo", "USETLS", "S");
    // A new key goes right after the last entry of its section, before the blank line that parts
    // it from the next one, and keeps the spelling it was given.
    expected.replace("Port=25\r\n", "Port=25\r\nUSETLS=S\r\n");
    EXPECT_EQ(ReadFile(path), expected);

    Profile(path).WriteString("GRILLA", "ColorFoco", "clAmarillo ñ");
    // A section not yet present is added at the end of the file, and ñ is stored as the single
    // byte F1, not as UTF-8.
    expected += "[GRILLA]\r\nColorFoco=clAmarillo \xF1\r\n";
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Profile(path).ReadString(u"grilla", u"colorfoco"), "clAmarillo ñ");
}

TEST(Profile, ReadsAMissingFileAsEmptyAndCreatesItOnWrite)
{
    const QString path = ScratchPath("help.ini");
    const Profile missing(path);
    EXPECT_EQ(missing.ReadString(u"AYUDAS", u"ServidorWeb", "ERROR"), "ERROR");
    EXPECT_EQ(missing.ReadInteger(u"PASSWORD", u"CLASS", -1), -1);
    EXPECT_FALSE(missing.SectionExists(u"AYUDAS"));
    Profile(path).WriteString("AYUDAS", "ServidorWeb", "http://ayuda");
    EXPECT_EQ(ReadFile(path), "[AYUDAS]\r\nServidorWeb=http://ayuda\r\n");
}

TEST(Profile, RefusesWhatWouldBreakTheFile)
{
    const QString path = Prepared();
    // Written as they are, these would read back as something else: a line break in a value starts
    // a new line, an equals sign blurs where the key ends, and a leading semicolon turns the entry
    // into a comment.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"RUTA", "WINWORD", "x\r\n[OTRA]"},
        {"RUTA", "A=B", "x"},
        {"RUTA]\r\n[X", "A", "x"},
        {"RUTA", " ", "x"},
        {"RUTA", ";A", "x"},
    };
    for (const auto &[section, key, value] : cases)
        EXPECT_NE(ErrorOf<FileError>([&] {
                      Profile(path).WriteString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                QString::fromUtf8(value));
                  }),
                  "(no error)")
            << section << " " << key;
    // Compared once after all the cases, so a partial write by one of them would show here.
    EXPECT_EQ(ReadFile(path), textos);
}

TEST(Profile, RefusesAFileTooLargeToBeOne)
{
    const QString path = ScratchPath("grande.ini");
    // 5 << 20 is 5,242,880 bytes. The refusal must come from the constructor, since nothing is
    // read afterwards.
    ReplaceFile(path, QByteArray(5 << 20, 'x'));
    EXPECT_THAT(ErrorOf<FileError>([&] { return Profile(path); }).toStdString(),
                testing::HasSubstr("demasiado grande"));
}

} // namespace
} // namespace tavrin
