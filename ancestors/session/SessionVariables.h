#pragma once

#include <QString>

namespace tavrin {

/// The variables through which a screen's host hands the launch over and the start-up hands the session to the
/// form, the derived screens and the tools. Each ancestor package keeps one of its own, under its unit's namespace,
/// with the names that its screens know (`Ugnnorma::Session.gStNombProg`).
struct SessionVariables {
    // Set by the host before it shows the screen.
    QString gStNombProg;
    QString gStParSrv;
    QString gStParUsu;
    /// Never shown or logged.
    QString gStParPas;
    /// Replaced by the permission text of the sign-on reply.
    QString gStParEmp;
    /// A condition " AND field = value AND ..." to apply to the screen's query.
    QString gStParHpv;
    QString gStAliasCnx;
    /// "DCOM" for the remote class; anything else selects the locally registered one.
    QString gStProtocolo;
    QString gStServerGUID;
    QString gStServerName;
    QString gStServerGUIDNet;
    QString gStServerNameNet;
    QString gStPublicKeyToken;
    QString gStVersionCliente;
    QString gStFechaCliente;

    // Set by the start-up.
    QString gStCodiUsua;
    QString gStCodiUsuaSys;
    QString gStPassUsua;
    QString gStCodiEmpr;
    QString gStCodiEmprOrg;
    QString gStTipoUsuario;
    /// Where the type letter stands in the handed-over `gStParEmp`, from 1.
    qint16 gSmPosTipUs = 0;
    QString gStDriver;
    QString gStSrvDB;
    QString gStNomDB;
    qint32 gInSessionID = 0;
    QString gStDirIPCli;
    /// The menu's task window; 0 when none was found.
    qint64 gHandleTareas = 0;
    // The effective permissions, "S" or "N".
    QString gpStPerMod;
    QString gpStPerIns;
    QString gpStPerBor;
    QString gpStPerCon;
    QString gpStPerRep;
    bool gBoUsuaAudi = false;
    /// The hyperlink filter names a field of the screen's query; cleared once the filter has been applied.
    bool gBoParametro = false;
    bool gBoHipervinculo = false;
    QString gStSqlOrig;
    QString gStMaquina;
    QString gStSvrVersion;
    QString gStSvrDate;

    /// The current company code, which the tools and the library calls read; the application's tag on the desktop.
    int applicationTag = 0;
};

} // namespace tavrin
