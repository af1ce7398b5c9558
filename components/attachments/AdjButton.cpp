/*
 * Two tool buttons that keep their icon in step with a dataset's current record and react to
 * clicks. Hooks on the dataset's events make each button ask the server about the new record after
 * a scroll and swap its icon and accessible name. TAdjButton is given the dataset directly and
 * opens the attachments form for the record's key; TAdjPakac reaches it through a data source,
 * counts the documents itself and also steps in before a delete. Click throws when a setting is
 * missing, so both connections run it inside Guarded.
 */
#include "components/attachments/AdjButton.h"

#include "components/attachments/Adjuntar.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QIcon>

#include <array>

namespace tavrin {

TAdjButton::TAdjButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("AdjButton"));
    // Sets the plain icon before any dataset exists, so the button has a picture without asking
    // the server.
    SetGlyph(false);
    setIconSize(QSize(20, 20));
    setFixedSize(28, 28);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Archivos adjuntos"));
    connect(this, &QToolButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

TAdjButton::~TAdjButton() = default;

void TAdjButton::Bind(TRemoteServer *server, TDataSet *dataSet, const QString &table, const QString &program,
                      const QString &user, const QString &userType, int company)
{
    SetRemoteServer(server);
    Table = table;
    Programa = program;
    Usuario = user;
    TipoUsuario = userType;
    Empresa = company;
    // The dataset goes last: once its hooks are in place, a scroll already finds the new server,
    // program and company.
    SetDataset(dataSet);
}

void TAdjButton::SetGlyph(bool attachments)
{
    showsAttachments_ = attachments;
    setIcon(QIcon(attachments ? QStringLiteral(":/pictures/ADJB.svg") : QStringLiteral(":/pictures/ADJ.svg")));
    // The accessible name carries the same state as the icon, for users who cannot see the
    // picture.
    setAccessibleName(attachments ? QStringLiteral("Archivos adjuntos: hay adjuntos")
                                  : QStringLiteral("Archivos adjuntos"));
}

void TAdjButton::SetDataset(TDataSet *dataSet)
{
    // Binding the same dataset again keeps the existing hooks, so one scroll does not lead to two
    // server queries.
    if (dataSet == FDataSet)
        return;
    // The old hooks are released before the switch; otherwise scrolling the former dataset would
    // still change this button.
    afterScroll_.Release();
    afterClose_.Release();
    FDataSet = dataSet;
    if (!dataSet)
        return;
    afterScroll_ = dataSet->AfterScroll.Hook([this] { AfterScrollDts(); });
    // A closed dataset has no record in view, so the picture is reset without a query.
    afterClose_ = dataSet->AfterClose.Hook([this] { SetGlyph(false); });
}

QString TAdjButton::RecordKey() const
{
    QString key;
    if (!FDataSet)
        return key;
    for (const TField *field : FDataSet->Fields()) {
        if (!field->ProviderFlags().testFlag(ProviderFlag::InKey))
            continue;
        // The separator depends on what has been collected so far, not on the field's position.
        // Key values 1 and 1020 give "1_1020", null and 1020 give "1020", and 1 and null give
        // "1_".
        if (!Trim(key).isEmpty())
            key += u'_';
        key += field->IsNull() ? QString() : field->AsString();
    }
    return key;
}

void TAdjButton::AfterScrollDts()
{
    // Without a record or a server there is nothing to ask, so the plain icon is shown. Empresa
    // and Programa are read at each call, so a change to them takes effect with the next scroll.
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty() || !FRemoteServer) {
        SetGlyph(false);
        return;
    }
    SetGlyph(TFrmAdjuntar::TieneAdjuntos(FRemoteServer, Empresa, Programa, Trim(RecordKey())));
}

void TAdjButton::Click()
{
    // The screen's handler runs before the checks and before the form is filled, so it can still
    // assign the server or dataset, or adjust Filter and the permissions.
    OnClick();
    if (!FRemoteServer)
        throw Error(QStringLiteral("La propiedad Remoteserver no ha sido asignada..."));
    if (!FDataSet)
        throw Error(QStringLiteral("La propiedad Dataset no ha sido asignada..."));
    if (!FDataSet->Active() || FDataSet->IsEmpty())
        throw Error(QStringLiteral("No ha seleccionado registros para asociar archivos..."));
    // Each click replaces the list with the single joined key, so the join for rad_llav below
    // gives back that key, trimmed just as in AfterScrollDts.
    FFieldsPrimary = QStringList{RecordKey()};

    TFrmAdjuntar form(window(), FRemoteServer);
    form.emp_codi = Empresa;
    form.rad_tabl = Table;
    form.aud_usua = Usuario;
    form.pro_codi = Programa;
    form.rad_llav = Trim(FFieldsPrimary.join(QString()));
    form.TipoUsuario = TipoUsuario;
    form.FInsert = Insert;
    form.FUpdate = Update;
    form.FDelete = Delete;
    form.FModAdjuntos = ModAdjuntos;
    form.FTipoAlmacen = TipoAlmacenamiento;
    form.DataBaseOrigen = DataBaseOrigen;
    form.FMaximoArchivos = MaximoArchivos;
    form.Filter = Filter;
    ShowModal(form);
    // The picture is taken from the form's own result, which saves asking the server again after
    // it closes.
    SetGlyph(form.gBoAdjuntos);
}

QString ModuloText(TModulo modulo)
{
    // The enum value is the index, so both lists must keep the same order: TModulo::NM is 9 and
    // finds "NM". A new enumerator needs an entry at the same position here; at throws for an
    // index past the end.
    static const std::array<const char *, 40> cArStModulos = {
        "GN", "PE", "FA", "ME", "PO", "CN", "CZ", "CA", "TS", "NM", "GE", "CO", "AF", "SG",
        "GD", "RD", "PS", "GR", "GW", "RL", "SL", "AC", "ED", "EC", "SO", "BP", "FD", "CR",
        "BI", "CT", "IG", "PR", "PN", "PG", "DA", "NE", "FT", "CM", "IK", "WF"};
    return QString::fromLatin1(cArStModulos.at(std::size_t(modulo)));
}

TAdjPakac::TAdjPakac(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("AdjPakac"));
    setIcon(QIcon(QStringLiteral(":/pictures/ADJUNA.svg")));
    setIconSize(QSize(16, 16));
    setFixedSize(22, 22);
    setAutoRaise(true);
    setToolTip(QStringLiteral("Documentos del empleado"));
    setAccessibleName(QStringLiteral("Documentos del empleado"));
    connect(this, &QToolButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

TAdjPakac::~TAdjPakac() = default;

void TAdjPakac::SetModulo(TModulo modulo)
{
    FModulo = modulo;
    // The text is derived from the code here, so changing the module through this method keeps the
    // two in step.
    FModTavrin = ModuloText(modulo);
}

void TAdjPakac::SetDataSource(TDataSource *source)
{
    // Drops the hooks on the former dataset first, also when the new source is null. The dataset
    // is looked up once, so a source that later gets another dataset has to be set again.
    hooks_.clear();
    FDataSource = source;
    TDataSet *dataSet = source ? source->DataSet() : nullptr;
    if (!dataSet)
        return;
    hooks_.push_back(dataSet->AfterScroll.Hook([this] { ShowState(); }));
    hooks_.push_back(dataSet->AfterPost.Hook([this] { ShowState(); }));
    // Wrapping lets the check run ahead of the handler that was there before; when it throws, that
    // handler does not run. The server is asked again here because showsDocuments_ dates from the
    // last scroll or post.
    hooks_.push_back(dataSet->BeforeDelete.Wrap([this](const auto &earlier, TDataSet &set) {
        if (VerificarAdjun())
            throw Error(QStringLiteral("El registro tiene archivos asociados.\rValide por favor."));
        earlier(set);
    }));
}

void TAdjPakac::ShowState()
{
    showsDocuments_ = VerificarAdjun();
    setIcon(QIcon(showsDocuments_ ? QStringLiteral(":/pictures/ADJUNB.svg") : QStringLiteral(":/pictures/ADJUNA.svg")));
    setAccessibleName(showsDocuments_ ? QStringLiteral("Documentos del empleado: hay documentos")
                                      : QStringLiteral("Documentos del empleado"));
}

// Returns false without a query when there is no source, dataset or server. Otherwise each call
// costs one round trip to the server.
bool TAdjPakac::VerificarAdjun()
{
    TDataSet *dataSet = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!dataSet || !FRemoteServer)
        return false;
    SClientDataSet count;
    count.SetRemoteServer(FRemoteServer);
    count.SetProviderName(QStringLiteral("DtsPTemporal"));
    count.SetCompany(0);
    // UPPER on both sides makes the program code match whatever its case.
    count.SetCommandText(
        QStringLiteral("SELECT COUNT(*) AS CONTEO FROM GN_ARCHI WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL "
                       "= :PFL_COD_EMPL AND RMT_REGI = :PIN_RMT_REGI AND UPPER(COD_PROG) = "
                       "UPPER(:PST_COD_PROG)"));
    const TField &employee = dataSet->FieldByName(CampoCodEmpl);
    const TField &record = dataSet->FieldByName(CampoSecRegistro);
    count.ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(CodigoEmpresa);
    // A null employee code or record number is sent as 0, so the query still runs for a record
    // that has no values yet.
    count.ParamByName(QStringLiteral("PFL_COD_EMPL")).SetAsFloat(employee.IsNull() ? 0 : employee.AsFloat());
    count.ParamByName(QStringLiteral("PIN_RMT_REGI")).SetAsInteger(record.IsNull() ? 0 : record.AsInteger());
    count.ParamByName(QStringLiteral("PST_COD_PROG")).SetAsString(CodigoPrograma);
    count.Open();
    return !count.IsEmpty() && count[QStringLiteral("CONTEO")].AsLargeInt() > 0;
}

void TAdjPakac::ValidarPropiedades() const
{
    // The helper builds the error and leaves the throw to each check, so the first missing setting
    // ends the method.
    const auto missing = [](const char *name) {
        return Error(QStringLiteral("Debe asignar la propiedad: ") + QString::fromLatin1(name));
    };
    if (!FRemoteServer)
        throw missing("RemoteServer");
    if (!FDataSource)
        throw missing("DataSource");
    if (Trim(CampoCodEmpl).isEmpty())
        throw missing("CampoCodEmpl");
    if (Trim(CampoSecRegistro).isEmpty())
        throw missing("CampoSecRegistro");
    // -1 is the default and means not assigned; company 0 passes.
    if (CodigoEmpresa < 0)
        throw missing("CodigoEmpresa");
    if (Trim(CodigoPrograma).isEmpty())
        throw missing("CodigoPrograma");
}

void TAdjPakac::Click()
{
    // Here the checks come before the screen's handler, the reverse of TAdjButton::Click: the
    // handler can rely on the settings but cannot supply them.
    ValidarPropiedades();
    OnClick();
}

} // namespace tavrin
