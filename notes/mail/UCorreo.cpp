#include "notes/mail/UCorreo.h"

#include "components/lists/KsCodigos.h"
#include "platform/core/Text.h"
#include "platform/desktop/MailCompose.h"
#include "platform/widgets/MessageBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QButtonGroup *Choices(const QString &title, const QStringList &items, int columns, QWidget &parent, QLayout &into)
{
    auto *box = new QGroupBox(title, &parent);
    auto *grid = new QGridLayout(box);
    auto *group = new QButtonGroup(box);
    for (int index = 0; index < items.size(); ++index) {
        auto *button = new QRadioButton(items[index], box);
        group->addButton(button, index);
        grid->addWidget(button, index / columns, index % columns);
    }
    group->button(0)->setChecked(true);
    into.addWidget(box);
    return group;
}

void ShowError(const QString &text)
{
    ShowMessageBox(text, MessageKind::Error, unsigned(MessageButton::Ok));
}

} // namespace

TFrmSetupMail::TFrmSetupMail(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tavrin - Lista de Correos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(353, 297);
    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("ImgBanner"));
    banner->setPixmap(QIcon(QStringLiteral(":/pictures/CORREO_BANNER.svg")).pixmap(340, 48));
    banner->setAlignment(Qt::AlignCenter);
    layout->addWidget(banner);
    auto *first = new QLabel(
        QStringLiteral("Por favor seleccione el origen de la lista de correos a las cuales desea enviar el email."),
        this);
    first->setWordWrap(true);
    layout->addWidget(first);
    origen = Choices(QStringLiteral("  Origen  "),
                     {QStringLiteral("Empleados"), QStringLiteral("Usuarios"), QStringLiteral("Reclutamiento")}, 3,
                     *this, *layout);
    auto *second = new QLabel(QStringLiteral("Por favor seleccione a que tipo correo desea enviar el email."), this);
    second->setWordWrap(true);
    layout->addWidget(second);
    tipo = Choices(QStringLiteral("  Tipo  "),
                   {QStringLiteral("Mail Box (Corporativa)"), QStringLiteral("E-mail (Personal)")}, 2, *this, *layout);
    aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setDefault(true);
    layout->addWidget(aceptar, 0, Qt::AlignRight);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
}

int TFrmSetupMail::Origen() const
{
    return origen->checkedId();
}

int TFrmSetupMail::Tipo() const
{
    return tipo->checkedId();
}

TFrmCorreo::TFrmCorreo(QWidget *parent)
    : QDialog(parent), QryDatos(*new SClientDataSet(this, DataSetEdition::Library())),
      QryUsuarios(*new SClientDataSet(this, DataSetEdition::Library())),
      QryBiEmple(*new SClientDataSet(this, DataSetEdition::Library())),
      QryRlEmple(*new SClientDataSet(this, DataSetEdition::Library()))
{
    setWindowTitle(QStringLiteral("TAVRIN HR - Email"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(537, 335);
    const struct {
        SClientDataSet &dataSet;
        const char *name;
        const char16_t *sql;
    } sets[] = {
        {QryDatos, "QryDatos", u""},
        // Whether a user has a mailbox password is all the check needs: the passwords themselves stay on the server.
        {QryUsuarios, "QryUsuarios",
         u"SELECT COD_USUA, USU_MBOX, CASE WHEN PAS_MBOX IS NULL OR TRIM(PAS_MBOX) = '' THEN 'N' ELSE 'S' END AS "
         u"CON_CLAV FROM GN_USUAR WHERE EST_USUA = 'A'"},
        {QryBiEmple, "QryBiEmple",
         u"SELECT COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, BOX_MAIL FROM BI_EMPLE WHERE COD_EMPR = :P_COD_EMPR AND "
         u"COD_EMPL = :P_COD_EMPL"},
        {QryRlEmple, "QryRlEmple",
         u"SELECT COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, BOX_MAIL, EEE_MAIL FROM RL_EMPLE WHERE COD_EMPR = "
         u":P_COD_EMPR "
         u"AND COD_EMPL = :P_COD_EMPL"},
    };
    for (const auto &[dataSet, name, sql] : sets) {
        dataSet.setObjectName(QString::fromLatin1(name));
        dataSet.SetProviderName(QStringLiteral("DtsPTemporal"));
        dataSet.SetCommandText(QString::fromUtf16(sql));
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Por favor seleccione los correos a los cuales desea enviar el email."), this));
    auto *lists = new QHBoxLayout;
    KsLstCdgA = new TKsListCodigo(this);
    KsLstCdgB = new TKsListCodigo(this);
    for (TKsListCodigo *list : {KsLstCdgA, KsLstCdgB}) {
        list->setUniformItemSizes(true);
        // White lists without a border, standing on the window's grey.
        list->setFrameShape(QFrame::NoFrame);
    }
    auto *moves = new QVBoxLayout;
    const struct {
        const char *caption;
        const char *tip;
    } arrows[] = {{">", "Pasar el seleccionado"},
                  {">>", "Pasar todos"},
                  {"<", "Devolver el seleccionado"},
                  {"<<", "Devolver todos"}};
    QPushButton *buttons[4];
    moves->addStretch();
    for (int index = 0; index < 4; ++index) {
        buttons[index] = new QPushButton(QString::fromLatin1(arrows[index].caption), this);
        buttons[index]->setToolTip(QString::fromUtf8(arrows[index].tip));
        buttons[index]->setAccessibleName(QString::fromUtf8(arrows[index].tip));
        buttons[index]->setFixedWidth(44);
        moves->addWidget(buttons[index]);
    }
    moves->addStretch();
    lists->addWidget(KsLstCdgA, 1);
    lists->addLayout(moves);
    lists->addWidget(KsLstCdgB, 1);
    layout->addLayout(lists, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    enviar = new QPushButton(QStringLiteral("&Enviar"), this);
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    row->addWidget(enviar);
    row->addWidget(cancelar);
    layout->addLayout(row);

    KsLstCdgA->setObjectName(QStringLiteral("KsLstCdgA"));
    KsLstCdgB->setObjectName(QStringLiteral("KsLstCdgB"));
    // From the list on offer over the arrows to the chosen list, then the answer.
    QWidget *order[] = {KsLstCdgA, buttons[0], buttons[1], buttons[2], buttons[3], KsLstCdgB, enviar, cancelar};
    for (std::size_t index = 1; index < std::size(order); ++index)
        setTabOrder(order[index - 1], order[index]);

    connect(buttons[0], &QPushButton::clicked, this, [this] { MoveSelected(*KsLstCdgA, *KsLstCdgB); });
    connect(buttons[1], &QPushButton::clicked, this, [this] { MoveAll(*KsLstCdgA, *KsLstCdgB); });
    connect(buttons[2], &QPushButton::clicked, this, [this] { MoveSelected(*KsLstCdgB, *KsLstCdgA); });
    connect(buttons[3], &QPushButton::clicked, this, [this] { MoveAll(*KsLstCdgB, *KsLstCdgA); });
    connect(KsLstCdgA, &QListWidget::itemDoubleClicked, this, [this] { MoveSelected(*KsLstCdgA, *KsLstCdgB); });
    connect(KsLstCdgB, &QListWidget::itemDoubleClicked, this, [this] { MoveSelected(*KsLstCdgB, *KsLstCdgA); });
    connect(enviar, &QPushButton::clicked, this, [this] {
        Guarded([this] { Enviar(); });
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmCorreo::SetConnection(TRemoteServer *server)
{
    for (SClientDataSet *dataSet : {&QryDatos, &QryUsuarios, &QryBiEmple, &QryRlEmple})
        dataSet->SetRemoteServer(server);
}

void TFrmCorreo::CheckUser()
{
    QryUsuarios.Close();
    QryUsuarios.Open();
    if (FUsuario.isEmpty())
        return;
    for (QryUsuarios.First(); !QryUsuarios.Eof(); QryUsuarios.Next()) {
        if (!SameText(Trim(QryUsuarios[QStringLiteral("COD_USUA")].AsString()), FUsuario))
            continue;
        if (QryUsuarios[QStringLiteral("CON_CLAV")].AsString() != u"S")
            throw Error(QStringLiteral("Clave de correo para Usuario no esta asignada!!!"));
        return;
    }
}

QString TFrmCorreo::OrderedByEmployee(const QString &statement)
{
    const QString upper = UpperAscii(statement);
    if (upper.contains(QLatin1String("ORDER BY COD_EMPL")))
        return statement;
    const qsizetype order = upper.indexOf(QLatin1String("ORDER BY"));
    if (order < 0)
        return statement;
    return statement.left(order) + QStringLiteral(" order by cod_empl");
}

void TFrmCorreo::Add(TKsListCodigo &list, const QString &text, const QString &address)
{
    list.addItem(text);
    list.Codigos().append(address);
}

void TFrmCorreo::Move(TKsListCodigo &from, int row, TKsListCodigo &to)
{
    const QString address = row < from.Codigos().size() ? from.Codigos().takeAt(row) : QString();
    Add(to, from.item(row)->text(), address);
    delete from.takeItem(row);
}

void TFrmCorreo::FillPeople(const QString &statement, SClientDataSet &people, bool personal)
{
    QryDatos.Close();
    QryDatos.SetCommandText(OrderedByEmployee(statement));
    QryDatos.Open();
    if (!QryDatos.FindField(QStringLiteral("COD_EMPL")))
        return;
    double last = 0;
    for (QryDatos.First(); !QryDatos.Eof(); QryDatos.Next()) {
        const double code = QryDatos[QStringLiteral("cod_empl")].AsFloat();
        if (code == last)
            continue;
        last = code;
        people.Close();
        people.ParamByName(QStringLiteral("P_COD_EMPR"))
            .SetAsSmallInt(QryDatos[QStringLiteral("cod_empr")].AsInteger());
        people.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(code);
        people.Open();
        if (people.IsEmpty())
            continue;
        const QString name = Trim(people[QStringLiteral("NOM_EMPL")].AsString()) + u' '
                             + Trim(people[QStringLiteral("APE_EMPL")].AsString());
        QString address = Trim(people[QStringLiteral("BOX_MAIL")].AsString());
        if (address.isEmpty() && personal)
            address = Trim(people[QStringLiteral("EEE_MAIL")].AsString());
        if (!address.isEmpty())
            Add(*KsLstCdgA, name, address);
    }
}

void TFrmCorreo::Fill(int origin, const QString &statement)
{
    try {
        switch (origin) {
        case TFrmSetupMail::Empleados:
            FillPeople(statement, QryBiEmple, false);
            break;
        case TFrmSetupMail::Usuarios:
            for (QryUsuarios.First(); !QryUsuarios.Eof(); QryUsuarios.Next()) {
                const QString address = Trim(QryUsuarios[QStringLiteral("USU_MBOX")].AsString());
                if (!address.isEmpty())
                    Add(*KsLstCdgA, Trim(QryUsuarios[QStringLiteral("COD_USUA")].AsString()), address);
            }
            break;
        case TFrmSetupMail::Reclutamiento:
            FillPeople(statement, QryRlEmple, true);
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        // A statement without employee columns, or a failing look-up, leaves the addresses found so far.
    }
}

void TFrmCorreo::MoveSelected(TKsListCodigo &from, TKsListCodigo &to)
{
    const QListWidgetItem *item = from.currentItem();
    if (!item || !item->isSelected())
        return;
    Move(from, from.row(item), to);
}

void TFrmCorreo::MoveAll(TKsListCodigo &from, TKsListCodigo &to)
{
    while (from.count() > 0)
        Move(from, 0, to);
}

void TFrmCorreo::Enviar()
{
    if (KsLstCdgB->count() == 0) {
        ShowError(QStringLiteral("No Existe Selección de Empleados Asociados a Este Mensaje!!!"));
        return;
    }
    MailMessage message;
    for (const QString &address : KsLstCdgB->Codigos()) {
        // An address that the mail program could take for something else is left out.
        if (IsMailAddress(address))
            message.to.append(address);
    }
    try {
        if (ComposeMail(message) == ComposeResult::NoMailProgram)
            ShowError(QStringLiteral("No fue posible encontrar un programa de correo en el equipo local."));
    } catch (const std::exception &error) {
        ShowError(QStringLiteral("Ocurrió un error durante el proceso: ") + MessageOf(error));
    }
}

} // namespace tavrin

using namespace tavrin;

extern "C" void FGenerarCorreo(QWidget *window, TRemoteServer *server, TavrinWideString, TavrinWideString user,
                               TavrinWideString, TavrinWideString statement)
{
    if (ShowMessageBox(QStringLiteral("Ésta funcionalidad requiere tener un programa de correo instalado en el "
                                      "equipo.\r\nDesea continuar?"),
                       MessageKind::Confirmation, MessageButton::Ok | MessageButton::Cancel, {}, window,
                       MessageButton::Cancel)
        != MessageButton::Ok)
        return;
    TFrmSetupMail setup(window);
    if (ShowModal(setup) != QDialog::Accepted)
        return;
    const int origin = setup.Origen();
    TFrmCorreo picker(window);
    picker.FUsuario = FromWide(user);
    picker.SetConnection(server);
    try {
        picker.CheckUser();
        picker.Fill(origin, FromWide(statement));
        ShowModal(picker);
    } catch (const std::exception &error) {
        ShowError(MessageOf(error));
    }
    for (SClientDataSet *dataSet : {&picker.QryDatos, &picker.QryUsuarios, &picker.QryBiEmple, &picker.QryRlEmple})
        dataSet->Close();
}
