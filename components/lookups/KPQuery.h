#pragma once

#include "framework/controls/SClientDataSet.h"
#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/core/Event.h"

#include <QPointer>
#include <QToolButton>

namespace tavrin {

/// The value-list lookup of screens that hold the framework's connection, with a list of default values. It keeps
/// the same settings as `TKPField` and validates nothing itself.
class TAVRIN_API TKPQuery : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QStringList Variables MEMBER Variables)
    Q_PROPERTY(QStringList Valores MEMBER Valores)
    Q_PROPERTY(QStringList SQL MEMBER SQL)
    Q_PROPERTY(QStringList Destino MEMBER Destino)
    Q_PROPERTY(QString Titulo MEMBER Titulo)
    Q_PROPERTY(QStringList Titulos MEMBER Titulos)
    Q_PROPERTY(QString DataBaseName MEMBER DataBaseName)
    Q_PROPERTY(QString AliasField MEMBER AliasField)
    Q_PROPERTY(bool Validate MEMBER Validate)
    Q_PROPERTY(bool AbortOnError MEMBER AbortOnError)
    Q_PROPERTY(QString LookUpField MEMBER LookUpField)
    Q_PROPERTY(QString LookUpValue MEMBER LookUpValue)
    Q_PROPERTY(QStringList ValoresDefault MEMBER ValoresDefault)
    Q_PROPERTY(int Tag MEMBER Tag)

public:
    explicit TKPQuery(QWidget *parent = nullptr);

    QStringList Variables;
    QStringList Valores;
    QStringList SQL;
    QStringList Destino;
    QString Titulo = QStringLiteral(" Lista de Valores");
    QStringList Titulos;
    QString DataBaseName;
    QString AliasField;
    bool Validate = false;
    bool AbortOnError = false;
    QString LookUpField;
    QString LookUpValue;
    QStringList ValoresDefault;
    int Tag = 0;
    Event<TKPQuery &> AssignSQL;

    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet) { dataSet_ = dataSet; }
    [[nodiscard]] SDCOMConnection *Servidor() const { return servidor_; }
    void SetServidor(SDCOMConnection *server) { servidor_ = server; }

    void Inicializar();

private:
    QPointer<TDataSet> dataSet_;
    QPointer<SDCOMConnection> servidor_;
};

TAVRIN_API extern QPointer<SClientDataSet> gCdsValidacionQuery;

/// Makes the shared dataset of these lookups once a window holds one that validates and is not registered.
TAVRIN_API void Instalar_ValidacionQuery();

} // namespace tavrin
