#pragma once

#include "platform/core/Event.h"
#include "platform/core/Export.h"
#include "platform/data/Provider.h"

#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include <vector>

class QListWidget;

namespace tavrin {

class SClientDataSet;
class TRemoteServer;

/// A company as a process for several companies gets it, from the companies' master data.
struct TEmpresa {
    qint16 CodEmpr = 0;
    QString NomEmpr;
    QString DirEmpr;
    long double NitEmpr = 0;
    QString IniEmpr;
    QString RifEmpr;
    QString NumSegu;
    QString NumInce;
    qint16 PaiEmpr = 0;
    QString TipEmpr;
};

/// The confirmed companies, in the order of the list they were chosen from.
class TAVRIN_API TEmpresas {
public:
    TEmpresa &Add();
    void Clear() { items_.clear(); }
    [[nodiscard]] int Count() const { return int(items_.size()); }
    [[nodiscard]] const TEmpresa &Items(int index) const { return items_.at(std::size_t(index)); }
    [[nodiscard]] TEmpresa &Items(int index) { return items_.at(std::size_t(index)); }

private:
    std::vector<TEmpresa> items_;
};

/// The check list of the companies that the user may work in.
class TAVRIN_API TFrmEmpresas : public QDialog {
    Q_OBJECT

public:
    explicit TFrmEmpresas(QWidget *parent = nullptr);

    [[nodiscard]] QListWidget &CLBEmpresas() const { return *list_; }
    /// "Limpiar Todas" and "Seleccionar Todas".
    void Button3Click();
    void Button4Click();

private:
    QListWidget *list_ = nullptr;
};

/// A button for a screen that runs one process for several companies: a click offers the user's companies, those
/// chosen last time checked, and after confirmation `Empresas` holds the checked ones with their master data.
/// `OnAfterClick` follows every click that had its connection and user, whatever the user answered.
class TAVRIN_API TMultiProceso : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString ProviderName READ ProviderName WRITE SetProviderName)
    Q_PROPERTY(QString CodUsua READ CodUsua WRITE SetCodUsua)

public:
    /// The companies of a user, those of `:COD_USUA`, by name.
    static inline const QString CompanyQuery = QStringLiteral(
        "SELECT E.COD_EMPR, E.NOM_EMPR, E.DIR_EMPR, E.NIT_EMPR, E.INI_EMPR, E.RIF_EMPR, E.NUM_SEGU, E.NUM_INCE, "
        "E.PAI_EMPR, E.TIP_ENTI FROM GN_EMPRE E, GN_UEMPR U WHERE E.COD_EMPR = U.COD_EMPR AND U.COD_USUA = "
        ":COD_USUA ORDER BY E.NOM_EMPR");

    explicit TMultiProceso(QWidget *parent = nullptr);
    ~TMultiProceso() override;

    [[nodiscard]] TRemoteServer *RemoteServer() const { return server_; }
    void SetRemoteServer(TRemoteServer *server) { server_ = server; }
    [[nodiscard]] const QString &ProviderName() const { return providerName_; }
    void SetProviderName(const QString &name) { providerName_ = name; }
    [[nodiscard]] const QString &CodUsua() const { return codUsua_; }
    void SetCodUsua(const QString &user) { codUsua_ = user; }

    [[nodiscard]] TEmpresas &Empresas() { return empresas_; }
    [[nodiscard]] bool ExisteEmpresa(qint16 company) const;
    void CargarEmpresas(SClientDataSet &dataSet, QListWidget &list);

    /// What a click does: the screen's own handler, then the choice. Raises when the connection or the user is missing.
    void Click();

    /// The screen's own click handler, which runs first.
    Event<> OnClick;
    Event<> OnAfterClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Choose();

    QPointer<TRemoteServer> server_;
    QString providerName_;
    QString codUsua_;
    TEmpresas empresas_;
};

} // namespace tavrin
