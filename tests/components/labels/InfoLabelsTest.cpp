/*
 * Exercises TKInfoAyuda, which makes labels into links that start a program, open a web address or
 * prepare a library call, each with a filter taken from the current record. The fixture binds two
 * edits to one in-memory record and makes each label the buddy of its edit, so that a label leads
 * to a field and the field to the value in the filter. A test attaches the labels first and adds
 * key texts after that, since a new attachment drops the keys. Programs started by a click are
 * caught by a ProgramRecorder that has to exist before the click.
 */
#include "components/labels/KInfoAyuda.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/USSegur.h"
#include "platform/core/Paths.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace tavrin {
namespace {

/// An employee form with two labels over their edits.
class InfoLabels : public testing::Test {
protected:
    InfoLabels()
    {
        data_.CreateDataSet({{"COD_EMPL", FieldType::Integer},
                             {"NOM_EMPL", FieldType::String, 40},
                             {"COD_EMPR", FieldType::SmallInt},
                             {"TIP_DOCU", FieldType::String, 2}});
        // The last two fields stay null so that the filters show what takes the place of a missing
        // value: 0 for the number COD_EMPR and '0' for the text TIP_DOCU.
        data_.AppendRecord({5, "ab", NullValue(), NullValue()});
        source_.SetDataSet(&data_);
        auto *layout = new QVBoxLayout(&form_);
        for (const char *field : {"COD_EMPL", "NOM_EMPL"}) {
            auto *edit = new SDBEdit(&form_);
            edit->SetDataSource(&source_);
            edit->SetDataField(field);
            auto *label = new QLabel(QStringLiteral("Campo %1").arg(field), &form_);
            // The buddy ties the label to its edit. FiltersTheCurrentRecord names no field for the
            // plain filters, yet they come out with COD_EMPL and NOM_EMPL, found by way of this
            // link.
            label->setBuddy(edit);
            layout->addWidget(label);
            layout->addWidget(edit);
            labels_.append(label);
        }
        form_.resize(300, 160);
    }

    void Show()
    {
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    TClientDataSet data_;
    TDataSource source_;
    QWidget form_;
    QList<QLabel *> labels_;
    TKInfoAyuda info_;
};

TEST_F(InfoLabels, LightsALabelUntilTheNextTick)
{
    info_.AsignarEventosMouseDown(labels_, {"prog1 A B", "prog2 A B"});
    Show();
    QTest::mouseMove(labels_[0], QPoint(10, 5));
    EXPECT_TRUE(Eventually([&] { return labels_[0]->font().underline(); }));
    EXPECT_EQ(labels_[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    Screenshot(form_, "etiquetas-informacion");
    // The pointer is not moved away, so the plain look has to come back through time alone; the
    // limit of 2500 ms leaves room above the expected second.
    EXPECT_TRUE(Eventually([&] { return !labels_[0]->font().underline(); }, 2500)) << "back within a second";
    EXPECT_EQ(labels_[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(InfoLabels, CountsThatDifferAttachNothing)
{
    const ProgramRecorder program("programa");
    // Three program texts for two labels: the call is refused as a whole, and the first two pairs
    // are not attached either.
    info_.AsignarEventosMouseDown(labels_, {"programa X Y", "programa X Y", "programa X Y"});
    EXPECT_EQ(info_.Count(), 0);
    Show();
    QTest::mouseClick(labels_[0], Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_TRUE(program.Runs().isEmpty());
}

TEST_F(InfoLabels, BuildsKeyTexts)
{
    // Names and fields pair up by position, with or without a closing semicolon. With three names
    // and two fields the middle name B drops out and the last name C takes the last field Y.
    // Without names the key is empty, even though a field is given.
    const struct {
        const char *names, *fields, *key;
    } cases[] = {
        {"A;B;", "X;Y;", "A,X;B,Y;"},
        {"A;B", "X;Y", "A,X;B,Y;"},
        {"A;B;C", "X;Y", "A,X;C,Y;"},
        {"", "X;", ""},
    };
    for (const auto &[names, fields, key] : cases) {
        // A fresh object for each case keeps the keys of one case out of the next.
        TKInfoAyuda info;
        info.CrearLlavesInformacion(names, fields, labels_[0]);
        EXPECT_EQ(info.BuscarLlave(labels_[0]), key) << names << " " << fields;
    }
}

TEST_F(InfoLabels, FiltersTheCurrentRecord)
{
    info_.AsignarEventosMouseDown(labels_, {"p", "p"});
    EXPECT_EQ(info_.Filter(labels_[0]), "AND COD_EMPL = 5") << "no keys: the edit's own field";
    EXPECT_EQ(info_.Filter(labels_[1]), "AND NOM_EMPL = 'ab'");
    // Text is compared in upper case on both sides, a number as it stands. Several pairs are
    // joined into one filter in the order given. Filters made from keys begin with a blank, the
    // plain ones above do not, and the texts are compared to the letter.
    const struct {
        const char *names, *fields, *filter;
    } cases[] = {
        {"A", "NOM_EMPL", " AND  UPPER (A) =  UPPER ('ab')"},
        {"A", "COD_EMPL", " AND A =  5"},
        {"A", "TIP_DOCU", " AND A = '0'"},
        {"EMPRESA;EMPLEADO", "COD_EMPR;COD_EMPL", " AND EMPRESA = 0 AND EMPLEADO =  5"},
    };
    for (const auto &[names, fields, filter] : cases) {
        // Attaching again drops the keys of the case before, so that each filter comes from its
        // own names alone.
        info_.AsignarEventosMouseDown(labels_, {"p", "p"});
        info_.CrearLlavesInformacion(names, fields, labels_[0]);
        EXPECT_EQ(info_.Filter(labels_[0]), filter) << names;
    }
    info_.AsignarEventosMouseDown(labels_, {"p", "p"});
    EXPECT_EQ(info_.BuscarLlave(labels_[0]), "") << "a new attachment forgets the keys";
}

TEST_F(InfoLabels, StartsTheProgramWithTheFilter)
{
    const QString local = LocalPath("C:\\T\\prog.exe");
    const ProgramRecorder program = ProgramRecorder::At(local);
    info_.AsignarEventosMouseDown(labels_, {"C:\\T\\prog.exe M1 U1", "p"});
    info_.CrearLlavesInformacion("COD", "COD_EMPL", labels_[0]);
    Show();
    QTest::mouseClick(labels_[0], Qt::LeftButton);
    // The words after the program's path become separate arguments, while the filter stays one
    // argument in spite of its blanks.
    EXPECT_EQ(program.Arguments(), QStringList({"M1", "U1", " AND COD =  5"}));
}

TEST_F(InfoLabels, ALabelOfALibraryIsAddedAndPreparesTheCallOfItsEntry)
{
    info_.AsignarEventosMouseDown(labels_, {"p", "p"});
    info_.CrearLlavesInformacion("COD", "COD_EMPL", labels_[0]);
    auto *third = new QLabel(QStringLiteral("Ayuda"), &form_);
    // The third label shares the first one's edit but not its keys, so its filter below is the
    // plain "AND COD_EMPL = 5" and not one on COD.
    third->setBuddy(labels_[0]->buddy());
    // A library's labels come in addition; one without a link text adds nothing.
    info_.AsignarEventosMouseDownDLL(
        {third, labels_[1]},
        {QVariantList{"C:\\Ayuda\\AyudaEtiquetas.dll", "EMPLEADO"}, QVariantList{QVariant(), "nada"}}, 77);
    EXPECT_EQ(info_.Count(), 3);
    EXPECT_EQ(info_.BuscarLlave(labels_[0]), "COD,COD_EMPL;") << "the keys stay";
    Show();
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(info_.PreparedLibraryCall(), "FAyudaEtiquetas EMPLEADO \"AND COD_EMPL = 5\"");

    TKInfoAyuda missing;
    missing.AsignarEventosMouseDownDLL({third}, {QVariantList{"NoExiste.dll", "EMPLEADO"}}, 0);
    missing.ClickLabels(third);
    EXPECT_EQ(missing.PreparedLibraryCall(), "") << "a library that is not there prepares nothing";
}

TEST_F(InfoLabels, OpensAWebLinkWithTheFilterScrambled)
{
    const ProgramRecorder browser("xdg-open");
    const QString link = "http://servidor/pagina.htm?K=" + USSegur::EncriptaClave(u"a&b&c");
    info_.AsignarEventosMouseDown(labels_, {link, "p"});
    Show();
    QTest::mouseClick(labels_[0], Qt::LeftButton);
    const QStringList arguments = browser.Arguments();
    ASSERT_EQ(arguments.size(), 1);
    const QString &address = arguments[0];
    const qsizetype marker = address.indexOf("K=");
    // Without the marker indexOf answers -1, and the text cut out below would begin at the wrong
    // place.
    ASSERT_GE(marker, 0) << address.toStdString();
    EXPECT_EQ(USSegur::DesencriptaClave(address.mid(marker + 2)), "a&b&c&\"AND COD_EMPL = 5\"");
}

} // namespace
} // namespace tavrin
