#pragma once

#include "platform/core/Export.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

namespace tavrin {

class SClientDataSet;
class SDCOMConnection;
class SDataSource;
class TDBGrid;

/// The process variables that a process screen depends on, with their values for the current company: those of the
/// company or of every company (0), of the company's country or of every country (0), among the screen's codes. It
/// only shows them.
class TAVRIN_API TDlgSarnflags : public QDialog {
    Q_OBJECT

public:
    /// `connection` is borrowed; the codes are copied. `company` is the company whose variables are shown.
    TDlgSarnflags(QWidget *owner, SDCOMConnection *connection, const QStringList &codes, int company);

    /// Reads the company's country and the variables; the caller does it before it shows the dialog, so that an
    /// error leaves before the dialog's own event loop begins.
    void ObtSarnflags();
    /// The statement of the variables, with a parameter for each code.
    [[nodiscard]] static QString VariablesStatement(qsizetype codes);

    TDBGrid *DbgGnSarnf = nullptr;
    SClientDataSet *QryGnSarnf = nullptr;
    SDataSource *DtsGnSarnf = nullptr;
    SClientDataSet *QryTemporal = nullptr;

private:
    QStringList fArCodVari_;
    QPointer<SDCOMConnection> fDcomConnection_;
    int company_ = 0;
    qint16 fSmPaiEmpr_ = 1;
};

namespace UDlgSarnflags {
/// The process-variable dialog while a process screen shows it; empty otherwise.
TAVRIN_API extern QPointer<TDlgSarnflags> DlgSarnflags;
} // namespace UDlgSarnflags

} // namespace tavrin
