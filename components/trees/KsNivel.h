#pragma once

#include "platform/core/Export.h"
#include "platform/data/Provider.h"

#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include <array>

class QPushButton;

namespace tavrin {

class SClientDataSet;
class TDataSource;
class TKSDBTree;
class TRemoteServer;

using NivelesArray = std::array<qint32, 8>;

namespace KsNivel {
/// Where the form leaves a confirmed choice: the node's number, then the level codes from level 1 down.
TAVRIN_API extern NivelesArray gLoNiveles;
/// The form closed with "Aceptar".
TAVRIN_API extern bool gBoModal;
} // namespace KsNivel

/// The window that shows the levels of a company's organisation tree and lets the user choose one node.
class TAVRIN_API TfrmNiveles : public QDialog {
    Q_OBJECT

public:
    /// The levels of one tree: `PCOD_EMPR`, `PCOD_ARBO` and `PIDE_ARBO` are its company, code and identifier.
    static inline const QString LevelQuery = QStringLiteral(
        "SELECT A.COD_EMPR, A.RMT_ANIV, A.COD_ARBO, A.IDE_ARBO, A.NUM_NIVE, A.COD_NIVE AS NIVEL, A.RMT_ANTE, "
        "B.NOM_NIVE AS NOMBRE, A.PER_MOVI, A.EST_ACTI FROM GN_ANIVE A, GN_NIVEL B WHERE A.COD_EMPR = B.COD_EMPR "
        "AND A.COD_ARBO = B.COD_ARBO AND A.IDE_ARBO = B.IDE_ARBO AND A.NUM_NIVE = B.NUM_NIVE AND A.COD_NIVE = "
        "B.COD_NIVE AND A.COD_EMPR = :PCOD_EMPR AND A.COD_ARBO = :PCOD_ARBO AND A.IDE_ARBO = :PIDE_ARBO "
        "ORDER BY A.NUM_NIVE, A.RMT_ANIV");

    explicit TfrmNiveles(QWidget *parent = nullptr);
    ~TfrmNiveles() override;

    [[nodiscard]] TKSDBTree &DtrNiveles() const { return *tree_; }
    [[nodiscard]] SClientDataSet &qryGnDnive() const { return *query_; }
    [[nodiscard]] QPushButton &btnAceptar() const { return *accept_; }

    /// Reads the levels, shows them modally and answers whether a node was confirmed.
    bool EjecutarNiveles(qint32 company, qint32 treeCode, qint32 captureLevel, const QString &treeIdentifier);
    /// "Aceptar" is enabled for a level above the capture level, or for one that accepts movements and is active.
    void DtsGnDniveDataChange();
    /// Leaves the chosen node and the level codes above it in `KsNivel::gLoNiveles`.
    void btnAceptarClick();

private:
    TKSDBTree *tree_ = nullptr;
    SClientDataSet *query_ = nullptr;
    TDataSource *source_ = nullptr;
    QPushButton *accept_ = nullptr;
    qint32 inMaxNiv_ = 0;
};

/// A flat button for a screen that picks one node of an organisation tree. The screen calls `EjecutarFrmNiveles`
/// from its own click handler, then reads `BtnOK` and `Niveles`.
class TAVRIN_API TKNivel : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString ProviderName READ ProviderName WRITE SetProviderName)
    Q_PROPERTY(int NivelCaptura READ NivelCaptura WRITE SetNivelCaptura)
    Q_PROPERTY(bool OnDemand READ OnDemand WRITE SetOnDemand)

public:
    explicit TKNivel(QWidget *parent = nullptr);
    ~TKNivel() override;

    [[nodiscard]] TRemoteServer *DataBaseName() const { return connection_; }
    void SetDataBaseName(TRemoteServer *connection);
    [[nodiscard]] const QString &ProviderName() const { return providerName_; }
    void SetProviderName(const QString &name) { providerName_ = name; }
    [[nodiscard]] qint32 NivelCaptura() const { return nivelCaptura_; }
    void SetNivelCaptura(qint32 level) { nivelCaptura_ = level; }
    [[nodiscard]] bool OnDemand() const { return onDemand_; }
    void SetOnDemand(bool onDemand) { onDemand_ = onDemand; }

    /// After a confirmed choice: 0 the node's number, 1 to n the level codes from level 1 down to the chosen level n.
    NivelesArray Niveles{};
    bool BtnOK = false;

    void EjecutarFrmNiveles(qint32 company, qint32 treeCode, const QString &treeIdentifier);
    static void LimpiarNiveles();
    void RecuperarNiveles();

private:
    QPointer<TRemoteServer> connection_;
    QString providerName_;
    qint32 nivelCaptura_ = 0;
    bool onDemand_ = false;
};

} // namespace tavrin
