// The notes button, both audit trails and the attachments button on one dataset, as a screen puts them, through the
// application server: each keeps doing its own work while the others watch the same events.

#include "components/attachments/AdjButton.h"
#include "components/attachments/Adjuntar.h"
#include "components/audit/KDatasetLog.h"
#include "components/audit/KLogCampo.h"
#include "components/notes/KNotas.h"
#include "components/notes/NoteModel.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Files.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Shared by the attachments button, the field trail and the expected rows; the watched field in
// GN_PRONC is stored under the same name.
const QString Program = QStringLiteral("KBiEmple");

/// The employees of company 1 with the four components a master screen hooks onto its main dataset, signed on as
/// the analyst.
class EmployeeScreen : public QWidget {
public:
    // The connection is passed on by address to the dataset and the components, so it must outlive
    // the screen; the test declares it first for that reason.
    explicit EmployeeScreen(SDCOMConnection &connection)
    {
        CdsEmpleados.SetRemoteServer(&connection);
        CdsEmpleados.SetProviderName(QStringLiteral("DtsPTemporal"));
        CdsEmpleados.SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 ORDER BY COD_EMPL"));
        CdsEmpleados.SetSMainTable(QStringLiteral("BI_EMPLE"));
        // The screen's own handler is in place before the four components attach and has to keep
        // working beside them. It stamps A on a new record and M on an edited one, so every post
        // also changes audit columns, which must give no rows in GN_LOGCA.
        CdsEmpleados.BeforePost = [](TDataSet &dataSet) {
            dataSet.FieldByName(QStringLiteral("ACT_USUA")).SetAsString(QStringLiteral("ANALISTA"));
            dataSet.FieldByName(QStringLiteral("ACT_ESTA"))
                .SetAsString(dataSet.State() == DataSetState::Insert ? QStringLiteral("A") : QStringLiteral("M"));
        };

        auto *layout = new QVBoxLayout(this);
        // Both buttons are children of the screen, which deletes them; the dataset and the two
        // trails are plain members.
        NotasTavrin = new TKNotas(this);
        NotasTavrin->SetServidor(&connection);
        NotasTavrin->FUsuario = QStringLiteral("ANALISTA");
        NotasTavrin->FForma = QStringLiteral("FrmBiEmple");
        NotasTavrin->FTituloForma = QStringLiteral("Empleados");
        // The value of this field picks the notes of a record: a note with COD_EMPL in CAM_NOTA
        // and the employee's code in CON_CAMP shows on that employee alone.
        NotasTavrin->FCampo = QStringLiteral("COD_EMPL");
        NotasTavrin->SetDataset(&CdsEmpleados);
        layout->addWidget(NotasTavrin);
        AdjEmpleados = new TAdjButton(this);
        AdjEmpleados->Bind(&connection, &CdsEmpleados, QStringLiteral("BI_EMPLE"), Program, QStringLiteral("ANALISTA"),
                           QStringLiteral("C"), 1);
        layout->addWidget(AdjEmpleados);

        KDatasetLog.Usuario = QStringLiteral("ANALISTA");
        KDatasetLog.SetDataSet(&CdsEmpleados);
        // The field trail refuses to work without a connection of its own, while the dataset trail
        // above is given only a user and the dataset.
        KLogCampo.SetRemoteServer(&connection);
        KLogCampo.Usuario = QStringLiteral("ANALISTA");
        KLogCampo.Programa = Program;
        KLogCampo.SetDataSet(&CdsEmpleados);
    }

    SClientDataSet CdsEmpleados;
    TKNotas *NotasTavrin = nullptr;
    TAdjButton *AdjEmpleados = nullptr;
    TKDatasetLog KDatasetLog;
    TKLogCampo KLogCampo;
};

class OneDataset : public testing::TestWithParam<Engine> {
protected:
    // Gives the first column of the first row. A query without rows yields "<ninguna>" instead of
    // an empty text, so a missing row cannot pass for an empty value.
    QString Text(const QString &sql, const TParams &params = {})
    {
        const RowSet rows = server_.Sql().Select(sql, params);
        return rows.RowCount() == 0 ? QStringLiteral("<ninguna>") : ToText(rows.Value(0, 0)).trimmed();
    }
    // Gives one string per row. Values are trimmed, so padding that an engine adds to fixed-length
    // columns does not matter.
    QStringList Rows(const QString &sql)
    {
        const RowSet rows = server_.Sql().Select(sql);
        QStringList lines;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList columns;
            for (int column = 0; column < rows.ColumnCount(); ++column)
                columns.append(ToText(rows.Value(row, column)).trimmed());
            lines.append(columns.join(u'|'));
        }
        return lines;
    }

    NotesServer server_{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(Engines, OneDataset, BothEngines(), EngineName);

// One long run in which later steps build on earlier ones: the counts of log rows and note numbers
// add up from the first edit to the final delete, so a step cannot be moved or dropped without
// adjusting them.
TEST_P(OneDataset, EditsDeletesAndAttachmentsLeaveEveryTrailAndAlertTheDirector)
{
    // The analyst's changes of the first names matter in the employee program; DIRECTOR is the only director.
    server_.Sql().ExecSQL(QStringLiteral("INSERT INTO GN_PRONC (COD_USUA, COD_PROG, COD_CAMP) VALUES ('ANALISTA', "
                                         "'KBiEmple', 'NOM_EMPL')"));
    // Declared before the screen, so that it is destroyed after it.
    const std::unique_ptr<SDCOMConnection> connection = server_.Connect(QStringLiteral("ANALISTA"));
    EmployeeScreen screen(*connection);
    screen.show();
    screen.CdsEmpleados.Open();
    ASSERT_GE(screen.CdsEmpleados.RecordCount(), 2);
    // The field reads the current record, so this one reference gives the first code and, after
    // Next, the second.
    const TField &code = screen.CdsEmpleados.FieldByName(QStringLiteral("COD_EMPL"));
    const QString first = QString::number(code.AsFloat(), 'f', 0);
    screen.CdsEmpleados.Next();
    const QString second = QString::number(code.AsFloat(), 'f', 0);
    // The analyst's note on the second employee, which the notes button shows there and not on the first.
    server_.Sql().ExecSQL(
        QStringLiteral("INSERT INTO GN_NOTAS (FOR_NOTA, RMT_NOTA, CAM_NOTA, CON_CAMP, TEM_NOTA, TIP_ALER, "
                       "USU_NOTA, USU_ALTE) VALUES ('FrmBiEmple', 1, 'COD_EMPL', :VALOR, 'Revisar', 'U', "
                       "'ANALISTA', 'ANALISTA')"),
        {{"VALOR", second}});
    // The note was inserted behind the back of the open dataset. Moving away and returning makes
    // the button look again, on an employee without notes and then on the one that has one.
    screen.CdsEmpleados.First();
    EXPECT_FALSE(screen.NotasTavrin->ShowsNotes());
    EXPECT_FALSE(screen.AdjEmpleados->ShowsAttachments());
    screen.CdsEmpleados.Next();
    EXPECT_TRUE(screen.NotasTavrin->ShowsNotes());
    screen.CdsEmpleados.First();
    // Kept before the edit, because the expected rows need the old values and the post replaces
    // them.
    const QString oldName = screen.CdsEmpleados.FieldByName(QStringLiteral("NOM_EMPL")).AsString();
    const QString oldSurname = screen.CdsEmpleados.FieldByName(QStringLiteral("APE_EMPL")).AsString();

    // An edit of two fields, one of them watched.
    screen.CdsEmpleados.Edit();
    screen.CdsEmpleados.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("ÁNGELA"));
    screen.CdsEmpleados.FieldByName(QStringLiteral("APE_EMPL")).SetAsString(QStringLiteral("NÚÑEZ"));
    screen.CdsEmpleados.Post();
    ASSERT_EQ(screen.CdsEmpleados.ChangeCount(), 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT NOM_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = ") + first),
              "ÁNGELA");
    // Sorted by field name, APE_EMPL comes before NOM_EMPL. Only the first name is watched, hence
    // N on the one and S on the other.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LOG_TIPO, LOG_USUA, LOG_TABL, TIP_IMPA, LOG_CAMP, VAL_INIC, VAL_FINA FROM GN_LOGCA "
                            "ORDER BY LOG_CAMP")),
        (QStringList{"E|ANALISTA|BI_EMPLE|N|APE_EMPL|" + oldSurname + "|NÚÑEZ",
                     "E|ANALISTA|BI_EMPLE|S|NOM_EMPL|" + oldName + "|ÁNGELA"}))
        << "the audit columns that the screen stamps give no rows";
    const QString changes = Text(QStringLiteral("SELECT LOG_REGI FROM GN_LOGCA WHERE LOG_CAMP = 'NOM_EMPL'"));
    EXPECT_THAT(changes.toStdString(),
                testing::HasSubstr(("NOM_EMPL: Anterior = " + oldName + ", Actual = ÁNGELA").toStdString()));
    // The same edit gives a single row here, against one per field in GN_LOGCA.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LOG_TIPO, LOG_USUA, LOG_TABL, LOG_EMPL FROM GN_LOGBO")),
              QStringList{"E|ANALISTA|BI_EMPLE|" + first});
    EXPECT_THAT(Text(QStringLiteral("SELECT LOG_REGI FROM GN_LOGBO")).toStdString(),
                testing::HasSubstr(("APE_EMPL: Anterior = " + oldSurname + ", Actual = NÚÑEZ").toStdString()));
    // The analyst's own note was inserted without ALE_NOTA, so this condition leaves only the
    // alert.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT USU_NOTA, CON_CAMP, TEM_NOTA, DES_NOT1, DES_NOT2 FROM GN_NOTAS WHERE FOR_NOTA = "
                            "'FrmBiEmple' AND ALE_NOTA = 'S'")),
        QStringList{"DIRECTOR|Actualización|Actualización de Registro|Usuario que Actualiza ANALISTA|Campo Actualizado "
                    "NOM_EMPL"});
    // The director's notes of the screen show the alert, under a number of its own beside the analyst's note.
    const std::unique_ptr<SDCOMConnection> director = server_.Connect(QStringLiteral("DIRECTOR"));
    EXPECT_TRUE(
        TNoteModel::NotesExist(director.get(), QStringLiteral("DIRECTOR"), QStringLiteral("FrmBiEmple"), {}, {}));
    // Number 1 is the analyst's note; the alert had to take another one.
    EXPECT_EQ(
        server_.Count(QStringLiteral("SELECT COUNT(DISTINCT RMT_NOTA) FROM GN_NOTAS WHERE FOR_NOTA = 'FrmBiEmple'")),
        2);
    EXPECT_FALSE(screen.NotasTavrin->ShowsNotes()) << "the notes button follows the post on the first employee";

    // The button opens the attachments of the first employee, named by the key of its table; a file is added there.
    QString key;
    // Clicks the button and checks the form that opens. The expectation is set up before the click
    // so that it is already waiting, and its handler closes the form so that the click can return.
    // The record key is carried out through the captured variable for the steps below.
    const auto open = [&](int attachments) {
        const ExpectDialog form([&, attachments](QWidget &dialog) {
            auto *shown = qobject_cast<TFrmAdjuntar *>(&dialog);
            ASSERT_NE(shown, nullptr) << WindowText(dialog).toStdString();
            key = shown->rad_llav;
            EXPECT_EQ(shown->emp_codi, 1);
            EXPECT_EQ(shown->pro_codi, Program);
            EXPECT_EQ(shown->QryGnAdjun->RecordCount(), attachments);
            shown->BtnCerrar->click();
        });
        screen.AdjEmpleados->click();
    };
    open(0);
    // The key joins company and employee code with an underscore: for company 1 and a code of 501
    // it would be "1_501".
    EXPECT_EQ(key, "1_" + first);
    EXPECT_FALSE(screen.AdjEmpleados->ShowsAttachments());
    const QString file = ScratchPath(QStringLiteral("hoja de vida.pdf"));
    // The length is given because the data holds a zero byte, where a plain C string would end: 13
    // readable characters, the zero and 0xFF make 15. It shows that the file is stored as bytes,
    // not as text.
    ReplaceFile(file, QByteArray("%PDF-1.4 hoja\0\xff", 15));
    {
        // The form is built directly here, so the test fills in what it needs before showing it.
        // The block ends its life before the button opens another one.
        TFrmAdjuntar form(&screen, connection.get());
        form.emp_codi = 1;
        form.rad_tabl = QStringLiteral("BI_EMPLE");
        form.aud_usua = QStringLiteral("ANALISTA");
        form.pro_codi = Program;
        // The key the button used, so that the file lands on the record the button looks at.
        form.rad_llav = key;
        form.show();
        const ExpectDialog pick([&](QWidget &files) {
            qobject_cast<QFileDialog *>(&files)->selectFile(file);
            // accept is protected in QFileDialog but public in QDialog, hence the cast to the base
            // class.
            static_cast<QDialog &>(files).accept();
        });
        form.btnAdicionar->click();
    }
    // Also gives the button a chance to look again: it shows attachments only after this second
    // visit to the form.
    open(1);
    EXPECT_TRUE(screen.AdjEmpleados->ShowsAttachments());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COD_EMPR, RAD_TABL, PRO_CODI, RAD_LLAV, ACT_USUA FROM GN_RADJU")),
              QStringList{"1|BI_EMPLE|KBiEmple|" + key + "|ANALISTA"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ADJ_CONT, ADJ_NOMB, ADJ_TIPO FROM GN_ADJUN")),
              QStringList{"1|hoja de vida.pdf|A"});
    const RowSet content = server_.Sql().Select(QStringLiteral("SELECT ADJ_FILE FROM GN_ADJFI"));
    ASSERT_EQ(content.RowCount(), 1);
    // Compared as hexadecimal so that a failure prints readable digits instead of raw bytes.
    EXPECT_EQ(ToBytes(content.Value(0, 0)).toHex(), QByteArray("%PDF-1.4 hoja\0\xff", 15).toHex());
    // The button has to follow the cursor: off on the second employee, on again back at the first.
    screen.CdsEmpleados.Next();
    EXPECT_FALSE(screen.AdjEmpleados->ShowsAttachments());
    EXPECT_TRUE(screen.NotasTavrin->ShowsNotes());
    screen.CdsEmpleados.First();
    EXPECT_TRUE(screen.AdjEmpleados->ShowsAttachments());

    // A new employee is no change of a stored record; deleting it is, and alerts the director.
    screen.CdsEmpleados.Append();
    screen.CdsEmpleados.FieldByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(1);
    screen.CdsEmpleados.FieldByName(QStringLiteral("COD_EMPL")).SetAsFloat(77);
    screen.CdsEmpleados.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("TEMPORAL"));
    screen.CdsEmpleados.FieldByName(QStringLiteral("APE_EMPL")).SetAsString(QStringLiteral("DE PRUEBA"));
    screen.CdsEmpleados.Post();
    ASSERT_EQ(screen.CdsEmpleados.ChangeCount(), 0);
    // Both counts are the same as after the edit: 2 rows by field and 1 by record.
    EXPECT_EQ(server_.Count(QStringLiteral("SELECT COUNT(*) FROM GN_LOGCA")), 2);
    EXPECT_EQ(server_.Count(QStringLiteral("SELECT COUNT(*) FROM GN_LOGBO")), 1);
    // The delete acts on the current record, so the test stops here if 77 is not found rather than
    // remove another employee.
    ASSERT_TRUE(screen.CdsEmpleados.Locate(QStringLiteral("COD_EMPL"), 77.0));
    screen.CdsEmpleados.Delete();
    ASSERT_EQ(screen.CdsEmpleados.ChangeCount(), 0);
    EXPECT_EQ(server_.Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPL = 77")), 0);
    // A delete concerns no single field, yet it is marked S, because the analyst has a watched
    // field in this program. The row goes under COD_EMPR with 1 as the old value and 0 as the new
    // one.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LOG_TIPO, TIP_IMPA, LOG_CAMP, VAL_INIC, VAL_FINA, LOG_EMPL FROM GN_LOGCA WHERE "
                            "LOG_TIPO = 'D'")),
        QStringList{"D|S|COD_EMPR|1|0|77"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT LOG_TIPO, LOG_EMPL FROM GN_LOGBO WHERE LOG_TIPO = 'D'")),
              QStringList{"D|77"});
    EXPECT_THAT(Text(QStringLiteral("SELECT LOG_REGI FROM GN_LOGBO WHERE LOG_TIPO = 'D'")).toStdString(),
                testing::HasSubstr("NOM_EMPL = TEMPORAL\r\n"));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT USU_NOTA, CON_CAMP, TEM_NOTA, DES_NOT1 FROM GN_NOTAS WHERE CON_CAMP = 'Borrado'")),
        QStringList{"DIRECTOR|Borrado|Borrado de Registro|Usuario que borro ANALISTA"});
    // The analyst's note, the alert of the edit and the alert of the delete, each under its own
    // number.
    EXPECT_EQ(
        server_.Count(QStringLiteral("SELECT COUNT(DISTINCT RMT_NOTA) FROM GN_NOTAS WHERE FOR_NOTA = 'FrmBiEmple'")),
        3);
    EXPECT_EQ(server_.Count(QStringLiteral("SELECT COUNT(*) FROM GN_ADJUN")), 1) << "the first employee keeps its file";
}

} // namespace
} // namespace tavrin
