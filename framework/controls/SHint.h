#pragma once

#include "platform/core/Export.h"
#include "platform/data/Provider.h"

#include <QObject>
#include <QPointer>

namespace tavrin {

/// The hint of a node of a company's organisation tree: one line per ancestor, the root first and the node's parent
/// last, each "Level: code - Name". A cycle in the parent links ends the walk where it comes back.
class TAVRIN_API SHint : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int emp_codi READ emp_codi WRITE Setemp_codi)
    Q_PROPERTY(int tar_codi READ tar_codi WRITE Settar_codi)
    Q_PROPERTY(QString arb_codi READ arb_codi WRITE Setarb_codi)
    Q_PROPERTY(tavrin::TRemoteServer *RemoteServer READ RemoteServer WRITE SetRemoteServer)

public:
    explicit SHint(QObject *parent = nullptr);
    ~SHint() override;

    [[nodiscard]] const QString &Hint() const { return hint_; }
    void SetHint(const QString &hint) { hint_ = hint; }
    [[nodiscard]] int emp_codi() const { return empresa_; }
    void Setemp_codi(int company) { empresa_ = company; }
    [[nodiscard]] int tar_codi() const { return tipoArbol_; }
    void Settar_codi(int tree) { tipoArbol_ = tree; }
    [[nodiscard]] const QString &arb_codi() const { return nodo_; }
    void Setarb_codi(const QString &node) { nodo_ = node; }
    [[nodiscard]] TRemoteServer *RemoteServer() const { return server_; }
    void SetRemoteServer(TRemoteServer *server) { server_ = server; }

    /// Reads the ancestors into `Hint`. Raises "Se generó el siguiente error:" and the reason on failure.
    void GetHint();

private:
    QString hint_;
    int empresa_ = 0;
    int tipoArbol_ = 0;
    QString nodo_;
    QPointer<TRemoteServer> server_;
};

} // namespace tavrin
