/*
 * Sets up the look of a value-list button, empties its lists on request and creates the dataset
 * that such buttons share. No query is built or run here.
 */
#include "components/lookups/KPQuery.h"

#include "framework/dataaccess/SDCOMConnection.h"

#include <QApplication>
#include <QIcon>

namespace tavrin {

QPointer<SClientDataSet> gCdsValidacionQuery;

TKPQuery::TKPQuery(QWidget *parent) : QToolButton(parent)
{
    setIcon(QIcon(QStringLiteral(":/pictures/KPQUERY.svg")));
    setAutoRaise(true);
    setFixedSize(28, 28);
    setToolTip(QStringLiteral("Lista de valores"));
}

void TKPQuery::Inicializar()
{
    SQL.clear();
    Valores.clear();
    Variables.clear();
    Destino.clear();
    Titulos.clear();
    ValoresDefault.clear();
}

// The return leaves both loops, so one call makes at most one dataset, owned by the application;
// without a match gCdsValidacionQuery keeps its earlier value.
void Instalar_ValidacionQuery()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (TKPQuery *lookup : window->findChildren<TKPQuery *>()) {
            if (lookup->Validate && lookup->Tag == 0) {
                auto *validation = new SClientDataSet(QCoreApplication::instance());
                validation->setObjectName(QStringLiteral("gCdsValidacionQuery"));
                validation->SetProviderName(QStringLiteral("DtsPTemporal"));
                gCdsValidacionQuery = validation;
                return;
            }
        }
    }
}

} // namespace tavrin
