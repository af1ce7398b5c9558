#include "notes/library/UDesNota.h"

#include "components/buttons/KsFecha.h"
#include "components/notes/NoteEditor.h"
#include "platform/core/Value.h"
#include "platform/data/QuietWalk.h"
#include "platform/widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const QString NoteStatement = QStringLiteral(
    "SELECT TEM_NOTA, TIP_ALER, USU_ALTE, DES_NOT1, DES_NOT2, DES_NOT3, DES_NOT4, DES_NOT5, ALE_NOTA, COR_ALER, "
    "CUM_ALER, MOS_NOTA, FEC_ALER, PRI_ALER, FOR_NOTA, RMT_NOTA, LIT_NOTA, ACT_USUA, ACT_ESTA, ACT_HORA FROM GN_NOTAS "
    "WHERE UPPER (FOR_NOTA) = UPPER (:PST_FOR_NOTA) AND RMT_NOTA = :PIN_RMT_NOTA");

} // namespace

TFrmDesNota::TFrmDesNota(TRemoteServer *server, const QString &user, const QString &form, int number)
    : QryGnNotas(*new SClientDataSet(this, DataSetEdition::NotesLibrary())),
      QryGnUsuar(*new SClientDataSet(this, DataSetEdition::NotesLibrary())),
      QryTemporal(*new SClientDataSet(this, DataSetEdition::NotesLibrary())), DtsGnNotas(*new TDataSource(this)),
      DtsGnUsuar(*new TDataSource(this)), gRemoteServer(server), gStCodUsua(user), gStNmbForma(form), gInRmtNota(number)
{
    setWindowTitle(QStringLiteral("Nota"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);
    resize(350, 459);

    const struct {
        SClientDataSet &dataSet;
        const char *name;
        QString sql;
    } sets[] = {
        {QryGnNotas, "QryGnNotas", NoteStatement},
        {QryGnUsuar, "QryGnUsuar", QStringLiteral("SELECT COD_USUA, NOM_USUA FROM GN_USUAR WHERE EST_USUA = 'A'")},
        {QryTemporal, "QryTemporal", QString()},
    };
    for (const auto &[dataSet, name, sql] : sets) {
        dataSet.setObjectName(QString::fromLatin1(name));
        dataSet.SetProviderName(QStringLiteral("DtsPTemporal"));
        dataSet.SetCommandText(sql);
    }
    for (const char *required : {"TIP_ALER", "USU_ALTE", "ALE_NOTA", "FOR_NOTA", "RMT_NOTA"})
        QryGnNotas.AddField(QString::fromLatin1(required)).SetRequired(true);
    for (const char *key : {"FOR_NOTA", "RMT_NOTA"})
        QryGnNotas.FieldByName(QString::fromLatin1(key))
            .SetProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
    DtsGnNotas.SetDataSet(&QryGnNotas);
    DtsGnUsuar.SetDataSet(&QryGnUsuar);
    QryGnNotas.BeforePost = [this] {
        QryGnNotas[QStringLiteral("ACT_USUA")].SetAsString(gStCodUsua);
        QryGnNotas[QStringLiteral("ACT_ESTA")].SetAsString(QStringLiteral("M"));
        if (!gRemoteServer)
            throw DatabaseError(QStringLiteral("No hay conexión con el servidor de aplicaciones."));
        QryGnNotas[QStringLiteral("ACT_HORA")].SetAsDateTime(
            ToDateTime(gRemoteServer->AppServer().Call(QStringLiteral("BuscarFechaServidor"))));
    };

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/NOTAS.svg")).pixmap(25, 25));
    header->addWidget(picture);
    auto *title = new QLabel(QStringLiteral("Notas"), this);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(19);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: rgb(0, 16, 72);"));
    header->addWidget(title);
    header->addStretch();
    layout->addLayout(header);
    auto *subject = new QHBoxLayout;
    auto *subjectLabel = new QLabel(QStringLiteral("Tema"), this);
    tema = new SDBEdit(this);
    tema->SetDataSource(&DtsGnNotas);
    tema->SetDataField(QStringLiteral("TEM_NOTA"));
    subjectLabel->setBuddy(tema);
    subject->addWidget(subjectLabel);
    subject->addWidget(tema, 1);
    layout->addLayout(subject);
    auto *pages = new QTabWidget(this);
    NoteCaptions captions;
    captions.type = QStringLiteral(" Tipo ");
    captions.lines = QStringLiteral("  Notas  ");
    captions.alert = QStringLiteral("Alerta");
    notePage = new NotePage(DtsGnNotas, &DtsGnUsuar, captions, pages);
    notePage->fechaBoton->SetEdition(DateButtonEdition::NotesLibrary());
    notePage->usuarioAlterno->SetKeyField(QStringLiteral("COD_USUA"));
    notePage->usuarioAlterno->SetListField(QStringLiteral("NOM_USUA;COD_USUA"));
    textPage = new NoteTextPage(DtsGnNotas, pages);
    pages->addTab(notePage, QStringLiteral("Nota"));
    pages->addTab(textPage, QStringLiteral("Texto"));
    layout->addWidget(pages, 1);
    auto *buttons = new QHBoxLayout;
    borrar = new QPushButton(QStringLiteral("&Borrar"), this);
    aplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cerrar->setDefault(true);
    buttons->addWidget(borrar);
    buttons->addWidget(aplicar);
    buttons->addWidget(cerrar);
    layout->addLayout(buttons);
    connect(aplicar, &QPushButton::clicked, this, [this] { Guarded([this] { Aplicar(); }); });
    connect(borrar, &QPushButton::clicked, this, [this] { Guarded([this] { Borrar(); }); });
    connect(cerrar, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            QryGnNotas.Cancel();
            QryGnNotas.CancelUpdates();
        });
        reject();
    });
}

void TFrmDesNota::AsignarConexion()
{
    for (SClientDataSet *dataSet : {&QryGnNotas, &QryGnUsuar, &QryTemporal})
        dataSet->SetRemoteServer(gRemoteServer);
    QryGnUsuar.Close();
    QryGnUsuar.Open();
    QryGnNotas.Close();
    QryGnNotas.ParamByName(QStringLiteral("PST_FOR_NOTA")).SetAsString(gStNmbForma);
    QryGnNotas.ParamByName(QStringLiteral("PIN_RMT_NOTA")).SetAsInteger(gInRmtNota);
    QryGnNotas.Open();
}

void TFrmDesNota::Aplicar()
{
    QryGnNotas.Post();
    // The dataset reports a refusal itself; only a change that the server holds counts as applied.
    if (QryGnNotas.ChangeCount() > 0 || QryGnNotas.Editing())
        return;
    gStProceso = QStringLiteral("M");
    accept();
}

void TFrmDesNota::Borrar()
{
    if (ShowMessageBox(QStringLiteral("Está Seguro que Desea Eliminar la Nota?"), MessageKind::Confirmation,
                       MessageButton::Yes | MessageButton::No, QStringLiteral("Notas Tavrin HCM"), this)
        == MessageButton::Yes)
        BorrarNota();
    accept();
}

bool TFrmDesNota::DeleteAll(SClientDataSet &rows)
{
    while (!rows.IsEmpty()) {
        rows.Last();
        rows.Delete();
        if (rows.ChangeCount() > 0)
            return false;
    }
    return true;
}

void TFrmDesNota::BorrarNota()
{
    const auto byNote = [this](const QString &table) {
        QryTemporal.Close();
        QryTemporal.SetCommandText(QStringLiteral(" SELECT * FROM ") + table
                                   + QStringLiteral("  WHERE UPPER (FOR_NOTA) = UPPER (:PST_FOR_NOTA)   AND RMT_NOTA = "
                                                    ":PIN_RMT_NOTA "));
        QryTemporal.ParamByName(QStringLiteral("PST_FOR_NOTA")).SetAsString(gStNmbForma);
        QryTemporal.ParamByName(QStringLiteral("PIN_RMT_NOTA")).SetAsInteger(gInRmtNota);
        QryTemporal.Open();
        const bool done = DeleteAll(QryTemporal);
        QryTemporal.Close();
        return done;
    };
    if (!byNote(QStringLiteral("GN_NFILE")) || !byNote(QStringLiteral("GN_CONOT")))
        return;
    {
        const QuietControls quiet(QryGnNotas);
        QryGnNotas.Close();
        QryGnNotas.Open();
        if (!DeleteAll(QryGnNotas))
            return;
        QryGnNotas.Close();
    }
    gStProceso = QStringLiteral("B");
}

void TFrmDesNota::CerrarConsultas()
{
    QryTemporal.Close();
    QryGnNotas.Close();
    QryGnUsuar.Close();
}

} // namespace tavrin
