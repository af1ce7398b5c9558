/*
 * Builds a small dialog with a read-only grid and fills it with the GN_SARNF variables that fit a
 * company, its country and a list of codes. The constructor lays out the window and joins dataset,
 * source and grid, but opens no query. ObtSarnflags does that: it first looks up the company's
 * country, then opens the variables with it, taking the text from VariablesStatement and binding
 * one value to each numbered placeholder.
 */
#include "ancestors/process/DlgSarnflags.h"

#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDataSource.h"
#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/data/Field.h"
#include "platform/widgets/DBGrid.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

namespace UDlgSarnflags {
QPointer<TDlgSarnflags> DlgSarnflags;
} // namespace UDlgSarnflags

TDlgSarnflags::TDlgSarnflags(QWidget *owner, SDCOMConnection *connection, const QStringList &codes, int company)
    : QDialog(owner, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      fArCodVari_(codes), fDcomConnection_(connection), company_(company)
{
    setObjectName(QStringLiteral("DlgSarnflags"));
    setWindowTitle(QStringLiteral("Sarnflags asociados al proceso"));
    resize(632, 192);

    QryTemporal = new SClientDataSet(this);
    QryTemporal->SetProviderName(QStringLiteral("DtsPTemporal"));
    QryGnSarnf = new SClientDataSet(this);
    QryGnSarnf->SetProviderName(QStringLiteral("DtsPTemporal"));
    // What the dialog shows is what the processes read; it is changed where the variables are kept, not here.
    QryGnSarnf->SetReadOnly(true);
    DtsGnSarnf = new SDataSource(this);
    DtsGnSarnf->SetDataSet(QryGnSarnf);

    DbgGnSarnf = new TDBGrid(this);
    DbgGnSarnf->setObjectName(QStringLiteral("DbgGnSarnf"));
    DbgGnSarnf->SetDataSource(DtsGnSarnf);
    DbgGnSarnf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgGnSarnf->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DbgGnSarnf->SetColumns({{QStringLiteral("COD_VARI"), QStringLiteral("Código"), {}, 76},
                            {QStringLiteral("DES_VARI"), QStringLiteral("Descripción"), {}, 412},
                            {QStringLiteral("VAL_VARI"), QStringLiteral("Valor"), {}, 96}});
    DbgGnSarnf->setAccessibleName(QStringLiteral("Sarnflags"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DbgGnSarnf);
}

// Keeps no state: the caller passes how many codes there are and must then bind CODVARI0 up to the
// last number itself. With 0 codes the condition on COD_VARI is left out, and company and country
// alone limit the rows.
QString TDlgSarnflags::VariablesStatement(qsizetype codes)
{
    QString statement = QStringLiteral(
        " SELECT COD_VARI, DES_VARI, VAL_VARI  FROM GN_SARNF  WHERE ((EMP_VARI = :EMPVARI) OR (EMP_VARI = 0)) AND"
        "        ((PAI_VARI = :PAIVARI) OR (PAI_VARI = 0))");
    if (codes > 0) {
        QStringList alternatives;
        for (qsizetype index = 0; index < codes; ++index)
            alternatives.append(QStringLiteral("(COD_VARI = :CODVARI%1)").arg(index));
        // Two codes add " AND ((COD_VARI = :CODVARI0) OR (COD_VARI = :CODVARI1))". The outer
        // brackets matter: AND binds tighter than OR, so without them the second code would match
        // for other companies too.
        statement += QStringLiteral(" AND (") + alternatives.join(QStringLiteral(" OR ")) + u')';
    }
    return statement;
}

// Both datasets are closed and lose their filter before they are used, so the method can be called
// again for fresh values.
void TDlgSarnflags::ObtSarnflags()
{
    QryTemporal->Close();
    QryTemporal->SetFilter(QString());
    QryTemporal->SetFiltered(false);
    QryTemporal->SetRemoteServer(fDcomConnection_);
    QryTemporal->OpenWith(QStringLiteral("SELECT * FROM GN_EMPRE WHERE COD_EMPR = :CODEMPR"),
                          {{QStringLiteral("CODEMPR"), int(qint16(company_ & 0xFFFF))}});
    // The country is 1 when GN_EMPRE has no row for the company. Setting it on each call keeps the
    // country of an earlier call from staying.
    fSmPaiEmpr_ = 1;
    if (!QryTemporal->IsEmpty())
        fSmPaiEmpr_ = qint16(QryTemporal->FieldByName(QStringLiteral("PAI_EMPR")).AsInteger());
    QryTemporal->Close();

    QryGnSarnf->Close();
    QryGnSarnf->SetRemoteServer(fDcomConnection_);
    QryGnSarnf->SetFilter(QString());
    QryGnSarnf->SetFiltered(false);
    // Codes are values, so a code with a quote in it is matched as it stands.
    TParams values{{QStringLiteral("EMPVARI"), int(qint16(company_ & 0xFFFF))},
                   {QStringLiteral("PAIVARI"), int(fSmPaiEmpr_)}};
    for (qsizetype index = 0; index < fArCodVari_.size(); ++index)
        values.Add(QStringLiteral("CODVARI%1").arg(index), fArCodVari_[index]);
    QryGnSarnf->OpenWith(VariablesStatement(fArCodVari_.size()), values);
}

} // namespace tavrin
