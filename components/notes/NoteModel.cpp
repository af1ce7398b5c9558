/*
 * Holds the datasets behind the notes of a screen and the rules that keep them in step. The
 * `GenerarSql...` methods open the notes or count them; as the current note changes, its
 * recipients and files are reopened under the same form and number. New rows get their defaults
 * from handlers, posts are checked in `CheckNote`, and `FRMT_NOTA` carries the current note's
 * number to new recipients. Datasets need a server from `AsignarRSvr` before they are opened. The
 * edition decides which handlers are wired and what follows a post.
 */
#include "components/notes/NoteModel.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/QuietWalk.h"

namespace tavrin {

namespace {

// Ends inside an open parenthesis, which the text added by `GenerarSqlForma` has to close after
// its condition on CAM_NOTA.
const QString FormNotesFirst =
    QStringLiteral(" SELECT * FROM GN_NOTAS  WHERE  (FOR_NOTA LIKE :P_FOR_NOTA  AND     USU_NOTA LIKE :P_USU_NOTA ");
// Opens a parenthesis in the same way for `GenerarSqlBusqueda`. The alias EXISTE is the field that
// `ExistenNotas` reads.
const QString CountFirst = QStringLiteral(
    " SELECT COUNT(*) AS EXISTE FROM GN_NOTAS  WHERE  (FOR_NOTA LIKE :P_FOR_NOTA AND  USU_NOTA LIKE :P_USU_NOTA ");

struct Label {
    const char16_t *field;
    const char16_t *label;
};

// `DeclareFields` creates a field for each entry, so the list does more than name captions: `Hook`
// looks up ALE_NOTA by name before a query has been opened.
constexpr Label NoteLabels[] = {
    {u"ALE_NOTA", u"Alerta"},     {u"FEC_ALER", u"Fecha Alerta"},     {u"CUM_ALER", u"Cumplio Alerta"},
    {u"TEM_NOTA", u"Tema Nota"},  {u"PRI_ALER", u"Prioridad Alerta"}, {u"COR_ALER", u"Correo Alerta"},
    {u"FEC_NOTA", u"Fecha Nota"}, {u"DES_NOT1", u"Nota Uno"},         {u"DES_NOT2", u"Nota Dos"},
    {u"DES_NOT3", u"Nota Tres"},  {u"DES_NOT4", u"Nota Cuatro"},      {u"DES_NOT5", u"Nota Cinco"},
};

// Gives a dataset a new statement, its parameters and a fresh result. A parameter that the
// statement uses twice, such as :P_FOR_NOTA, is given once, by its name.
void Reopen(SClientDataSet &dataSet, const QString &sql,
            std::initializer_list<std::pair<const char *, QVariant>> values)
{
    dataSet.Close();
    dataSet.SetCommandText(QString());
    dataSet.SetCommandText(sql);
    // The parameters belong to the statement, so they can be set only after its text.
    for (const auto &[name, value] : values)
        dataSet.ParamByName(QString::fromLatin1(name)).SetValue(value);
    dataSet.Open();
}

QString Trimmed(const TField &field)
{
    return Trim(field.AsString());
}

} // namespace

/// The notes dataset, which runs the model's steps once its apply has ended.
class TNoteModel::NotesDataSet : public SClientDataSet {
public:
    // Only stores the reference: the model is still being constructed at this point and must not
    // be used yet.
    NotesDataSet(TNoteModel &model, DataSetEdition edition) : SClientDataSet(&model, edition), model_(model) {}

    void Post() override
    {
        // `CheckNote` and `NotePosted` hang on the events of this post, so `NoteApplied` comes
        // after both. When the post throws, as it does for a note that `CheckNote` refuses,
        // `NoteApplied` does not run.
        SClientDataSet::Post();
        model_.NoteApplied();
    }

private:
    TNoteModel &model_;
};

// Each dataset and source is created on the heap with the model as its parent, so Qt deletes them
// with it and the reference members need no clean-up of their own. The datasets take the parameter
// `edition`, not the member, and so do not depend on when `edition_` is initialised.
TNoteModel::TNoteModel(NotesEdition edition, QObject *parent)
    : QObject(parent), QryGnNotas(*new NotesDataSet(*this, edition.DataSets())),
      QryExiste(*new SClientDataSet(this, edition.DataSets())),
      QryTemporal(*new SClientDataSet(this, edition.DataSets())),
      QryUsuarios(*new SClientDataSet(this, edition.DataSets())),
      QryGnConot(*new SClientDataSet(this, edition.DataSets())),
      QryValidar(*new SClientDataSet(this, edition.DataSets())),
      QryGnNfile(*new SClientDataSet(this, edition.DataSets())),
      QryBiEmple(*new SClientDataSet(this, edition.DataSets())), DtsGnNotas(*new TDataSource(this)),
      DtsGnConot(*new TDataSource(this)), DtsGnNfile(*new TDataSource(this)), DtsUsuarios(*new TDataSource(this)),
      edition_(edition)
{
    // One row per dataset, with the provider that serves it. QryExiste and QryTemporal start
    // without a statement because `Reopen` gives them one at each use.
    const struct {
        SClientDataSet &dataSet;
        const char *name;
        const char *provider;
        const char16_t *sql;
    } sets[] = {
        {QryGnNotas, "QryGnNotas", "DtsPGnNotas", u"SELECT * FROM GN_NOTAS"},
        {QryExiste, "QryExiste", "DtsPExiste", u""},
        {QryTemporal, "QryTemporal", "DtsPTemporal", u""},
        {QryUsuarios, "QryUsuarios", "DtsPGnUsuar", u"select cod_usua,nom_usua from gn_usuar"},
        {QryGnConot, "QryGnConot", "DtsPGnConot",
         u" SELECT  * FROM GN_CONOT  WHERE  FOR_NOTA  = :FOR_NOTA  AND      RMT_NOTA = :RMT_NOTA "},
        {QryValidar, "QryValidar", "DtsPTemporal",
         u" select   a.cod_empr,a.cod_empl,a.nom_empl,a.ape_empl,ind_acti  from      bi_emple a , nm_contr b  where   "
         u"a.cod_empr =  b.cod_empr  and       a.cod_empl =  b.cod_empl  and       a.cod_empl = :P_COD_EMPL "},
        {QryGnNfile, "QryGnNfile", "DtsPGnNfile",
         u"SELECT * FROM GN_NFILE WHERE FOR_NOTA = :FORNOTA AND RMT_NOTA = :RMTNOTA"},
        {QryBiEmple, "QryBiEmple", "DtsPTemporal",
         u" select box_mail  from bi_emple  where (cod_empr = :P_COD_EMPR) AND  (cod_empl = :P_COD_EMPL) "},
    };
    for (const auto &[dataSet, name, provider, sql] : sets) {
        dataSet.setObjectName(QString::fromLatin1(name));
        dataSet.SetProviderName(QString::fromLatin1(provider));
        dataSet.SetCompany(0);
        dataSet.SetSAuditFields(true);
        dataSet.SetCommandText(QString::fromUtf16(sql));
    }
    QryGnNotas.SetSMainTable(QStringLiteral("GN_NOTAS"));
    QryGnNfile.SetSMainTable(QStringLiteral("GN_NFILE"));
    DtsGnNotas.setObjectName(QStringLiteral("DtsGnNotas"));
    DtsGnNotas.SetDataSet(&QryGnNotas);
    DtsGnConot.SetDataSet(&QryGnConot);
    DtsGnNfile.SetDataSet(&QryGnNfile);
    DtsUsuarios.SetDataSet(&QryUsuarios);
    // Fields come before handlers, because `Hook` attaches to ALE_NOTA and COD_EMPL by name.
    DeclareFields();
    Hook();
}

TNoteModel::~TNoteModel()
{
    // The sources must not hear of datasets closing while both are being destroyed.
    DtsGnNotas.SetDataSet(nullptr);
    DtsGnConot.SetDataSet(nullptr);
    DtsGnNfile.SetDataSet(nullptr);
    DtsUsuarios.SetDataSet(nullptr);
}

void TNoteModel::DeclareFields()
{
    for (const Label &label : NoteLabels)
        QryGnNotas.AddField(QString::fromUtf16(label.field)).SetDisplayLabel(QString::fromUtf16(label.label));
    // Form and number together identify a note when its changes are applied, so both are flagged
    // as key.
    for (const char *key : {"FOR_NOTA", "RMT_NOTA"})
        QryGnNotas.AddField(QString::fromLatin1(key))
            .SetProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);

    QryGnConot.AddField(QStringLiteral("COD_EMPL")).SetDisplayLabel(QStringLiteral("Identificación"));
    // Not stored: `RecipientName` computes it from the employee's code and cuts it to these 50
    // characters.
    QryGnConot.AddCalculatedField(QStringLiteral("DtfNmbEmpleado"), FieldType::String, 50)
        .SetDisplayLabel(QStringLiteral("Nombre Empleado"));

    // The path is flagged as key, so changing it changes what identifies the file's row.
    QryGnNfile.AddField(QStringLiteral("RUT_FILE"))
        .SetDisplayLabel(QStringLiteral("Archivos"))
        .SetProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
    QryGnNfile.AddField(QStringLiteral("DES_FILE")).SetDisplayLabel(QStringLiteral("Descripción"));
}

// Wires the datasets' events to the model's methods. The handlers capture `this`, which holds
// because the datasets belong to the model.
void TNoteModel::Hook()
{
    QryGnNotas.OnNewRecord = [this] { NewNote(); };
    QryGnNotas.FieldByName(QStringLiteral("ALE_NOTA")).OnChange = [this](TField &field) { AlertChanged(field); };
    QryGnNotas.BeforePost = [this] { CheckNote(); };
    QryGnNotas.AfterPost = [this] { NotePosted(); };
    // An edited note is marked "M" with the server's time, while ACT_USUA keeps its value. Without
    // a server `ServerTime` throws out of this handler.
    QryGnNotas.AfterEdit = [this] {
        QryGnNotas[QStringLiteral("ACT_ESTA")].SetAsString(QStringLiteral("M"));
        QryGnNotas[QStringLiteral("ACT_HORA")].SetAsDateTime(ServerTime());
        if (edition_.IsLibrary())
            ValidarNavegador();
    };
    QryGnNotas.AfterScroll = [this] { CurrentNoteChanged(); };
    // The handler returns nothing that is read here, so one that wants to keep the note has to
    // throw.
    QryGnNotas.BeforeDelete = [this] {
        if (OnConfirmDelete)
            OnConfirmDelete();
    };
    QryGnNotas.AfterDelete = [this] {
        gBoModificado = true;
        if (edition_.IsLibrary())
            ValidarNavegador();
    };
    // In the library the files also follow inserting, cancelling and closing; in the other edition
    // these three events stay free.
    if (edition_.IsLibrary()) {
        QryGnNotas.AfterInsert = [this] { ValidarNavegador(); };
        QryGnNotas.AfterCancel = [this] { ValidarNavegador(); };
        QryGnNotas.AfterClose = [this] { ValidarNavegador(); };
    }
    // A recipient or a file belongs to a stored note: nothing is added while the note itself is being written.
    const auto refuseWhileNoteEdits = [this] {
        if (QryGnNotas.Editing())
            throw Abort();
    };
    QryGnConot.BeforeInsert = refuseWhileNoteEdits;
    QryGnConot.BeforeEdit = refuseWhileNoteEdits;
    QryGnConot.OnNewRecord = [this] { NewRecipient(); };
    QryGnConot.FieldByName(QStringLiteral("COD_EMPL")).OnChange = [this](TField &field) {
        RecipientCodeChanged(field);
    };
    QryGnConot.OnCalcFields = [this](TDataSet &dataSet) { RecipientName(dataSet); };
    // The recipients keep their statement and parameters, so closing and opening reads the same
    // note's list again.
    QryGnConot.AfterPost = [this] {
        ApplyAndReopen(QryGnConot, [this] {
            QryGnConot.Close();
            QryGnConot.Open();
        });
    };

    QryGnNfile.OnNewRecord = [this] { NewFile(); };
    QryGnNfile.AfterEdit = [this] {
        QryGnNfile[QStringLiteral("ACT_USUA")].SetAsString(FUsuario);
        QryGnNfile[QStringLiteral("ACT_HORA")].SetAsDateTime(ServerTime());
        QryGnNfile[QStringLiteral("ACT_ESTA")].SetAsString(QStringLiteral("A"));
    };
    // The files are reopened by the key of the current note; without a note there is nothing to
    // read again and the rows stay.
    QryGnNfile.AfterPost = [this] {
        ApplyAndReopen(QryGnNfile, [this] {
            if (QryGnNotas.Active() && !QryGnNotas.IsEmpty())
                ReAbrirNFile(QryGnNotas[QStringLiteral("FOR_NOTA")].AsString(),
                             QryGnNotas[QStringLiteral("RMT_NOTA")].AsInteger());
        });
    };
}

// Covers all eight datasets. QryBiEmple matters even when it is never opened, since `ServerTime`
// takes its server from there.
void TNoteModel::AsignarRSvr(TRemoteServer *server)
{
    for (SClientDataSet *dataSet :
         {&QryGnConot, &QryValidar, &QryGnNfile, &QryBiEmple, &QryUsuarios, &QryTemporal, &QryGnNotas, &QryExiste})
        dataSet->SetRemoteServer(server);
}

// Opens the notes a user may see: the user's own for the form, plus those of type "G" whoever
// wrote them. With an empty `field` only notes of the form as a whole count, those whose CAM_NOTA
// is null; otherwise the field and its value must match too.
void TNoteModel::GenerarSqlForma(const QString &user, const QString &form, const QString &field, const QString &value)
{
    if (field.isEmpty()) {
        Reopen(QryGnNotas,
               FormNotesFirst + QStringLiteral(" AND    CAM_NOTA IS NULL) ")
                   + QStringLiteral(" OR     (TIP_ALER LIKE 'G' ")
                   + QStringLiteral(" AND     FOR_NOTA LIKE :P_FOR_NOTA AND ")
                   + QStringLiteral("         CAM_NOTA IS NULL) "),
               {{"P_FOR_NOTA", form}, {"P_USU_NOTA", user}});
        return;
    }
    Reopen(QryGnNotas,
           FormNotesFirst + QStringLiteral(" AND    CAM_NOTA LIKE :P_CAM_NOTA ")
               + QStringLiteral(" AND    CON_CAMP LIKE :P_CON_CAMP) ") + QStringLiteral(" OR     (TIP_ALER LIKE 'G' ")
               + QStringLiteral(" AND     FOR_NOTA LIKE :P_FOR_NOTA ")
               + QStringLiteral(" AND     CAM_NOTA LIKE :P_CAM_NOTA ")
               + QStringLiteral(" AND     CON_CAMP LIKE :P_CON_CAMP) "),
           {{"P_FOR_NOTA", form}, {"P_USU_NOTA", user}, {"P_CAM_NOTA", field}, {"P_CON_CAMP", value}});
}

// Counts with the same conditions by which `GenerarSqlForma` lists. The two must be changed
// together, or a screen would announce notes that its list does not show, or the reverse.
void TNoteModel::GenerarSqlBusqueda(const QString &user, const QString &form, const QString &field,
                                    const QString &value)
{
    if (field.isEmpty()) {
        Reopen(QryExiste,
               CountFirst + QStringLiteral(" AND CAM_NOTA IS NULL) ") + QStringLiteral(" OR (TIP_ALER LIKE 'G' ")
                   + QStringLiteral(" AND FOR_NOTA LIKE :P_FOR_NOTA AND CAM_NOTA IS NULL) "),
               {{"P_FOR_NOTA", form}, {"P_USU_NOTA", user}});
        return;
    }
    Reopen(QryExiste,
           CountFirst + QStringLiteral(" AND    CAM_NOTA LIKE :P_CAM_NOTA  ")
               + QStringLiteral(" AND    CON_CAMP LIKE :P_CON_CAMP) ")
               + QStringLiteral(" OR     (TIP_ALER LIKE 'G'       ")
               + QStringLiteral(" AND     FOR_NOTA LIKE :P_FOR_NOTA ")
               + QStringLiteral(" AND     CAM_NOTA LIKE :P_CAM_NOTA ")
               + QStringLiteral(" AND     CON_CAMP LIKE :P_CON_CAMP) "),
           {{"P_FOR_NOTA", form}, {"P_USU_NOTA", user}, {"P_CAM_NOTA", field}, {"P_CON_CAMP", value}});
}

bool TNoteModel::ExistenNotas() const
{
    // A count returns one row even when it finds nothing, so a row alone proves nothing: EXISTE
    // must be above 0.
    return QryExiste.Active() && !QryExiste.IsEmpty() && QryExiste[QStringLiteral("EXISTE")].AsLargeInt() > 0;
}

bool TNoteModel::NotesExist(TRemoteServer *server, const QString &user, const QString &form, const QString &field,
                            const QString &value, NotesEdition edition)
{
    // A model of its own for a single question, so the datasets of an open screen are not
    // disturbed. Only QryExiste gets the server, as it is the only one opened.
    TNoteModel model(edition);
    model.QryExiste.SetRemoteServer(server);
    model.GenerarSqlBusqueda(user, form, field, value);
    const bool exist = model.ExistenNotas();
    model.QryExiste.Close();
    return exist;
}

// Opens one note by form, user and number. The user is part of the condition, so another user's
// note gives an empty dataset.
void TNoteModel::GenerarSqlUnico(const QString &user, const QString &form, int number)
{
    Reopen(
        QryGnNotas,
        QStringLiteral(" SELECT * FROM GN_NOTAS  WHERE  FOR_NOTA like :P_FOR_NOTA AND  USU_NOTA like :P_USU_NOTA AND  "
                       "RMT_NOTA = :P_RMT_NOTA "),
        {{"P_FOR_NOTA", form}, {"P_USU_NOTA", user}, {"P_RMT_NOTA", number}});
}

// Opens one note by its key alone, whoever wrote it.
void TNoteModel::GenerarSqlUnico2(const QString &form, int number)
{
    Reopen(QryGnNotas, QStringLiteral(" SELECT * FROM GN_NOTAS  WHERE FOR_NOTA = :FOR_NOTA  AND RMT_NOTA = :RMT_NOTA"),
           {{"FOR_NOTA", form}, {"RMT_NOTA", number}});
}

// Returns the number after the highest one stored for the current note's form: 8 after 7, and 1
// when the form has none. It reserves nothing, so the result holds only until another note is
// stored; `CheckNote` leaves the numbering of new notes to the server.
int TNoteModel::CalcularSecuencial()
{
    Reopen(QryTemporal,
           QStringLiteral(
               " select max(RMT_NOTA) AS RMT_NOTA from GN_NOTAS  where (FOR_NOTA = :P_FOR_NOTA or FOR_NOTA like "
               ":P_FOR_NOTA) "),
           {{"P_FOR_NOTA", QryGnNotas[QStringLiteral("FOR_NOTA")].AsString()}});
    const TField &highest = QryTemporal[QStringLiteral("RMT_NOTA")];
    // A maximum over no rows is a row with null, hence the second test. The value has to be read
    // before the dataset is closed below.
    const int next = QryTemporal.IsEmpty() || highest.IsNull() ? 1 : highest.AsInteger() + 1;
    QryTemporal.Close();
    return next;
}

// Replaces the statement from the constructor, so from then on the parameters are P_FOR_NOTA and
// P_RMT_NOTA, not FORNOTA and RMTNOTA.
void TNoteModel::ReAbrirNFile(const QString &form, int number)
{
    Reopen(QryGnNfile,
           QStringLiteral(" SELECT * FROM GN_NFILE  WHERE FOR_NOTA = :P_FOR_NOTA   AND RMT_NOTA = :P_RMT_NOTA "),
           {{"P_FOR_NOTA", form}, {"P_RMT_NOTA", number}});
}

// Makes the files follow the current note: reopened under its key, or closed when there is none.
// It can be called at any time, since it reads the state of QryGnNotas anew.
void TNoteModel::ValidarNavegador()
{
    if (!QryGnNotas.Active() || QryGnNotas.IsEmpty()) {
        QryGnNfile.Close();
        return;
    }
    const TField &form = QryGnNotas[QStringLiteral("FOR_NOTA")];
    const TField &number = QryGnNotas[QStringLiteral("RMT_NOTA")];
    // A note being inserted has no number yet, so it cannot have files and those of the previous
    // note must not stay in view.
    if (form.IsNull() || number.IsNull())
        QryGnNfile.Close();
    else
        ReAbrirNFile(form.AsString(), number.AsInteger());
}

// In the library this also closes the files, through the `AfterClose` handler.
void TNoteModel::CerrarSesion()
{
    QryGnNotas.Close();
}

// Asks the application server for its clock, so that stamps from different machines can be
// compared.
DateTime TNoteModel::ServerTime()
{
    TRemoteServer *server = QryBiEmple.RemoteServer();
    if (!server)
        throw DatabaseError(QStringLiteral("No hay conexión con el servidor de aplicaciones."));
    return ToDateTime(server->AppServer().Call(QStringLiteral("BuscarFechaServidor")));
}

// Looks the user up without regard to case and returns trimmed texts. The result says whether
// there is a mailbox or a password, not whether the user exists: a user with only a name gives
// false, yet `name` is filled.
bool TNoteModel::DatosUsuario(const QString &user, QString &name, QString &mailbox, QString &password)
{
    // Cleared first, so an unknown user does not leave the values of an earlier call.
    name.clear();
    mailbox.clear();
    password.clear();
    Reopen(QryTemporal,
           QStringLiteral(" SELECT NOM_USUA, USU_MBOX, PAS_MBOX  FROM GN_USUAR  WHERE (UPPER (COD_USUA) = UPPER "
                          "(:P_COD_USUA)) "),
           {{"P_COD_USUA", user}});
    if (!QryTemporal.IsEmpty()) {
        QryTemporal.First();
        name = Trimmed(QryTemporal[QStringLiteral("NOM_USUA")]);
        mailbox = Trimmed(QryTemporal[QStringLiteral("USU_MBOX")]);
        password = Trimmed(QryTemporal[QStringLiteral("PAS_MBOX")]);
    }
    QryTemporal.Close();
    return !mailbox.isEmpty() || !password.isEmpty();
}

// Runs a statement whose one parameter is :P_COD_USUA and returns the first column of its first
// row. An unknown user gives an empty text, as an empty column does, so callers cannot tell the
// two apart. Unlike `DatosUsuario`, the text is not trimmed.
QString TNoteModel::FirstText(const QString &sql, const QString &user)
{
    Reopen(QryTemporal, sql, {{"P_COD_USUA", user}});
    QString text;
    if (!QryTemporal.IsEmpty() && QryTemporal.FieldCount() > 0)
        text = QryTemporal.FieldAt(0).AsString();
    QryTemporal.Close();
    return text;
}

QString TNoteModel::GetMailUsuar(const QString &user)
{
    return FirstText(QStringLiteral(" select usu_mbox  from gn_usuar  where (cod_usua = :P_COD_USUA) "), user);
}

QString TNoteModel::GetNomUsuar(const QString &user)
{
    return FirstText(QStringLiteral(" select nom_usua  from gn_usuar  where (cod_usua = :P_COD_USUA) "), user);
}

QString TNoteModel::GetPassUsuar(const QString &user)
{
    return FirstText(QStringLiteral(" select pas_mbox  from gn_usuar  where (cod_usua = :P_COD_USUA) "), user);
}

// Fills the defaults of a new note: a user's note without alert, owned by `FUsuario`. The times
// are this machine's, so this step does not ask the server.
void TNoteModel::NewNote()
{
    const auto field = [this](const char *name) -> TField & { return QryGnNotas[QString::fromLatin1(name)]; };
    field("ALE_NOTA").SetAsString(QStringLiteral("N"));
    // Has to come after ALE_NOTA: setting that to "N" runs `AlertChanged`, which sets MOS_NOTA to
    // "N". In the reverse order a new note would start as not shown.
    field("MOS_NOTA").SetAsString(QStringLiteral("S"));
    field("USU_NOTA").SetAsString(FUsuario);
    field("USU_ALTE").SetAsString(FUsuario);
    field("FOR_NOTA").SetAsString(FNombreForma);
    field("FEC_NOTA").SetAsDateTime(DateTime::Now());
    field("TIP_ALER").SetAsString(QStringLiteral("U"));
    field("ACT_USUA").SetAsString(FUsuario);
    field("ACT_ESTA").SetAsString(QStringLiteral("A"));
    field("ACT_HORA").SetAsDateTime(DateTime::Now());
    if (!FNombreCampo.isEmpty())
        field("CAM_NOTA").SetAsString(FNombreCampo);
    // The same text serves as subject and as the field's value by which `GenerarSqlForma` finds
    // the note again, each cut to its field's length. Without it the subject stays null and
    // `CheckNote` refuses the note until one is written.
    if (!FTemaCampo.isEmpty()) {
        field("TEM_NOTA").SetAsStringCut(FTemaCampo);
        field("CON_CAMP").SetAsStringCut(FTemaCampo);
    }
}

// Keeps the alert's fields consistent with the switch. "S" gives CUM_ALER "N", COR_ALER "N",
// MOS_NOTA "S" and priority "1", and leaves the date for the user to fill in; "N" clears date and
// priority and sets the three switches to "N".
void TNoteModel::AlertChanged(TField &alert)
{
    if (alert.IsNull())
        return;
    const auto field = [this](const char *name) -> TField & { return QryGnNotas[QString::fromLatin1(name)]; };
    field("CUM_ALER").SetAsString(QStringLiteral("N"));
    field("COR_ALER").SetAsString(QStringLiteral("N"));
    if (alert.AsString().startsWith(u'N')) {
        field("FEC_ALER").Clear();
        field("PRI_ALER").Clear();
        field("MOS_NOTA").SetAsString(QStringLiteral("N"));
    } else {
        field("MOS_NOTA").SetAsString(QStringLiteral("S"));
        field("PRI_ALER").SetAsString(QStringLiteral("1"));
    }
}

// Runs before the post, and throwing stops it. Date and priority are required only while the alert
// is on, the subject in either case.
void TNoteModel::CheckNote()
{
    const auto field = [this](const char *name) -> TField & { return QryGnNotas[QString::fromLatin1(name)]; };
    if (field("ALE_NOTA").AsString() == u"S") {
        if (field("FEC_ALER").IsNull())
            throw DatabaseError(QStringLiteral("No Existe Fecha de Control Para Cumplimiento de Alerta!!"));
        if (field("PRI_ALER").IsNull())
            throw DatabaseError(QStringLiteral("No Existe Prioridad de Alerta!!"));
    }
    if (field("TEM_NOTA").IsNull())
        throw DatabaseError(QStringLiteral("No Existe Tema/Objeto de NOTA/ALERTA!!!"));
    // A new note goes with 0, which the server replaces by the next number of the form key under its own lock, so
    // that two screens saving at once never take the same one; the number comes back with the applied row.
    if (field("RMT_NOTA").IsNull())
        field("RMT_NOTA").SetAsInteger(0);
    // For a new note this is 0 for the moment; `NoteApplied` replaces it by the number the server
    // gave.
    FRMT_NOTA = field("RMT_NOTA").AsInteger();
}

// The library only brings the files into line here and does the rest in `NoteApplied`. The other
// edition lets `OnNotePosted` act and then marks the notes as modified; if the handler throws, the
// mark is not set.
void TNoteModel::NotePosted()
{
    if (edition_.IsLibrary()) {
        ValidarNavegador();
        return;
    }
    {
        const QuietControls quiet(QryGnNotas);
        if (OnNotePosted)
            OnNotePosted();
    }
    gBoModificado = true;
}

void TNoteModel::NoteApplied()
{
    // The number that the server gave a new note: its recipients and files go under it.
    if (QryGnNotas.Active() && !QryGnNotas.IsEmpty() && QryGnNotas.ChangeCount() == 0) {
        // Read only when no change is pending, since before that the row may still hold the
        // provisional 0. A note sent with 0 that comes back with 8 makes `FRMT_NOTA` 8.
        const TField &number = QryGnNotas[QStringLiteral("RMT_NOTA")];
        if (!number.IsNull())
            FRMT_NOTA = number.AsInteger();
    }
    if (!edition_.IsLibrary()) {
        // The new note has its number now, so its files can follow it.
        ValidarNavegador();
        return;
    }
    {
        // Opening moves to the first row, which would make another note the current one.
        const int posted = FRMT_NOTA;
        const QuietControls quiet(QryGnNotas);
        QryGnNotas.Close();
        QryGnNotas.Open();
        QryGnNotas.Locate(QStringLiteral("RMT_NOTA"), posted);
        // Opening and locating move the current row, and `CurrentNoteChanged` overwrites
        // `FRMT_NOTA` as it does; the saved number is put back for the recipients added next.
        FRMT_NOTA = posted;
    }
    gBoModificado = true;
}

// Runs after each scroll and moves both detail datasets to the note that is now current.
void TNoteModel::CurrentNoteChanged()
{
    const TField &number = QryGnNotas[QStringLiteral("RMT_NOTA")];
    // A row without a number leaves the previous value in `FRMT_NOTA`; `CheckNote` sets it when
    // the new note is posted.
    if (!number.IsNull())
        FRMT_NOTA = number.AsInteger();
    QryGnConot.Close();
    QryGnConot.ParamByName(QStringLiteral("FOR_NOTA")).SetAsString(QryGnNotas[QStringLiteral("FOR_NOTA")].AsString());
    // Passes the value and not an integer, so a null number stays null. In SQL a comparison with
    // null matches no row, and the recipients' list is empty.
    QryGnConot.ParamByName(QStringLiteral("RMT_NOTA")).SetValue(number.Value());
    QryGnConot.Open();
    ValidarNavegador();
}

void TNoteModel::NewRecipient()
{
    QryGnConot[QStringLiteral("FOR_NOTA")].SetAsString(FNombreForma);
    QryGnConot[QStringLiteral("ACT_USUA")].SetAsString(FUsuario);
    QryGnConot[QStringLiteral("ACT_ESTA")].SetAsString(QStringLiteral("A"));
    QryGnConot[QStringLiteral("ACT_HORA")].SetAsDateTime(ServerTime());
    // Form and number come from the model's members, not from the note's row, so `FRMT_NOTA` must
    // already hold the stored note's number. COD_EMPR is missing here because
    // `RecipientCodeChanged` finds it from the employee.
    QryGnConot[QStringLiteral("RMT_NOTA")].SetAsInteger(FRMT_NOTA);
}

// Finds the company of the employee just entered. The same code may exist in several companies, so
// the first active row decides: with company 1 inactive and company 2 marked "A", COD_EMPR becomes
// 2. If none is active, COD_EMPR is left as it was.
void TNoteModel::RecipientCodeChanged(TField &code)
{
    if (code.IsNull())
        return;
    QryValidar.Close();
    QryValidar.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(code.AsFloat());
    QryValidar.Open();
    for (QryValidar.First(); !QryValidar.Eof(); QryValidar.Next()) {
        if (QryValidar[QStringLiteral("cod_empl")].AsFloat() == code.AsFloat()
            && QryValidar[QStringLiteral("ind_acti")].AsString() == u"A") {
            QryGnConot[QStringLiteral("COD_EMPR")].SetAsInteger(QryValidar[QStringLiteral("cod_empr")].AsInteger());
            // Leaves the loop at once, since one company is enough. Setting the field may also
            // recompute the name, and `RecipientName` reopens the very dataset this loop walks.
            break;
        }
    }
}

// Computes the name shown beside the code, surname first: "Perez" and "Ana" give "Perez Ana". It
// runs its own query on QryValidar, so no other code may count on that dataset's position. An
// unknown code leaves the name blank.
void TNoteModel::RecipientName(TDataSet &dataSet)
{
    const TField &code = dataSet[QStringLiteral("COD_EMPL")];
    if (code.IsNull())
        return;
    QryValidar.Close();
    QryValidar.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(code.AsFloat());
    QryValidar.Open();
    if (QryValidar.Locate(QStringLiteral("cod_empl"), code.AsFloat()))
        dataSet[QStringLiteral("DtfNmbEmpleado")].SetAsStringCut(Trimmed(QryValidar[QStringLiteral("ape_empl")]) + u' '
                                                                 + Trimmed(QryValidar[QStringLiteral("nom_empl")]));
}

void TNoteModel::NewFile()
{
    QryGnNfile[QStringLiteral("ACT_USUA")].SetAsString(FUsuario);
    QryGnNfile[QStringLiteral("ACT_HORA")].SetAsDateTime(ServerTime());
    QryGnNfile[QStringLiteral("ACT_ESTA")].SetAsString(QStringLiteral("A"));
    // The key is copied from the current note's row, unlike in `NewRecipient`, so the file belongs
    // to the note the user is on.
    QryGnNfile[QStringLiteral("FOR_NOTA")].SetAsString(QryGnNotas[QStringLiteral("FOR_NOTA")].AsString());
    QryGnNfile[QStringLiteral("RMT_NOTA")].SetValue(QryGnNotas[QStringLiteral("RMT_NOTA")].Value());
}

// Sends the pending changes and then reads the rows again through `reopen`. The order matters:
// closing first would lose the changes. If applying throws, nothing is reopened, and `quiet` is
// released on that path too.
void TNoteModel::ApplyAndReopen(SClientDataSet &dataSet, const std::function<void()> &reopen)
{
    const QuietControls quiet(dataSet);
    if (dataSet.ChangeCount() > 0)
        dataSet.ApplyUpdates(-1);
    reopen();
}

} // namespace tavrin
