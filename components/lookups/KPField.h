#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/core/Event.h"

#include <QPointer>
#include <QToolButton>

#include <array>

namespace tavrin {

/// The button beside an entry field that carries a value list: the query, the columns to copy and the fields that
/// receive them. The owning form's click handler shows the list. With `Validate`, every value typed into the first
/// destination field is looked up with the same query and an unknown one is refused.
class TAVRIN_API TKPField : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QStringList Variables READ Variables WRITE SetVariables)
    Q_PROPERTY(QStringList Valores READ Valores WRITE SetValores)
    Q_PROPERTY(QStringList SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(QStringList Destino READ Destino WRITE SetDestino)
    Q_PROPERTY(QString Titulo MEMBER Titulo)
    Q_PROPERTY(QStringList Titulos READ Titulos WRITE SetTitulos)
    Q_PROPERTY(QString DataBaseName MEMBER DataBaseName)
    Q_PROPERTY(QString AliasField MEMBER AliasField)
    Q_PROPERTY(bool Validate MEMBER Validate)
    Q_PROPERTY(bool AbortOnError MEMBER AbortOnError)
    Q_PROPERTY(QString LookUpField MEMBER LookUpField)
    Q_PROPERTY(QString LookUpValue MEMBER LookUpValue)
    Q_PROPERTY(int Tag MEMBER Tag)

public:
    explicit TKPField(QWidget *parent = nullptr);
    ~TKPField() override;

    [[nodiscard]] const QStringList &Variables() const { return variables_; }
    void SetVariables(const QStringList &lines) { variables_ = lines; }
    [[nodiscard]] const QStringList &Valores() const { return valores_; }
    void SetValores(const QStringList &lines) { valores_ = lines; }
    [[nodiscard]] const QStringList &SQL() const { return sql_; }
    void SetSQL(const QStringList &lines) { sql_ = lines; }
    [[nodiscard]] const QStringList &Destino() const { return destino_; }
    void SetDestino(const QStringList &lines) { destino_ = lines; }
    [[nodiscard]] const QStringList &Titulos() const { return titulos_; }
    void SetTitulos(const QStringList &lines) { titulos_ = lines; }
    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet) { dataSet_ = dataSet; }
    [[nodiscard]] TRemoteServer *Servidor() const { return servidor_; }
    void SetServidor(TRemoteServer *server) { servidor_ = server; }

    QString Titulo = QStringLiteral(" Lista de Valores ");
    QString DataBaseName;
    QString AliasField;
    bool Validate = false;
    bool AbortOnError = false;
    QString LookUpField;
    QString LookUpValue;
    int Tag = 0;
    /// Raised before each validation query is built; the screen may give the query again here.
    Event<TKPField &> AssignSQL;

    /// Clears the query, the values, the columns, the destinations and the titles.
    void Inicializar();
    /// Registers every validating lookup of every open window, numbering them afresh from 1.
    void Conectar_Eventos();

    static constexpr int MaxLookups = 30;

private:
    bool Validar_Parametros();
    void Validar_Campo(TField &field, const std::function<void(TField &)> &earlier);
    void Ejecutar_Eventos(TField &field, const std::function<void(TField &)> &earlier);
    void Register(int number);

    QStringList variables_;
    QStringList valores_;
    QStringList sql_;
    QStringList destino_;
    QStringList titulos_;
    QPointer<TDataSet> dataSet_;
    QPointer<TRemoteServer> servidor_;
    /// The validated field, and the validation chained onto it; both go with this lookup.
    QPointer<TField> field_;
    EventHook validateHook_;
    EventHook changeHook_;
};

/// The validating lookups of the latest sweep, numbered 1 to 30; an entry whose lookup is gone reads as null.
TAVRIN_API extern std::array<QPointer<TKPField>, TKPField::MaxLookups + 1> gLupas;
TAVRIN_API extern qint16 gSmNumLupas;
/// The dataset that every validation runs its query on, from the first installation on.
TAVRIN_API extern QPointer<SClientDataSet> gCdsValidacion;

/// Registers the validating lookups of the open windows, starting from the first that is not registered yet.
TAVRIN_API void Instalar_Validacion();

} // namespace tavrin
