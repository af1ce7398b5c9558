#pragma once

#include "platform/core/WideString.h"
#include "platform/data/Provider.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>

namespace tavrin {
class SClientDataSet;
class TDataSet;
struct TArCampos;
} // namespace tavrin

// The exports of the documents library. The window is the caller's, over which the library's windows stand; it may
// be null. Texts are wide strings that stay the caller's; an output text is freed and replaced. Objects handed in
// (the connection, datasets, lists) are borrowed for the call.
extern "C" {

/// Creates mail-merge definitions of a program in a window; `created` tells whether one was stored.
TAVRIN_EXPORT void CrearCombinacionWord(QWidget *window, tavrin::TRemoteServer *server, int16_t company,
                                        TavrinWideString program, TavrinWideString user, TavrinWideString password,
                                        TavrinWideString form, TavrinWideString title, QStringList *unused,
                                        bool auditUser, tavrin::SClientDataSet *dataSet, bool *created);
/// Writes the data file of a stored definition again from the dataset and starts the word processor on its template.
TAVRIN_EXPORT void AbrirCombinacionWord(QWidget *window, tavrin::TRemoteServer *server, int16_t company,
                                        TavrinWideString program, TavrinWideString user, TavrinWideString password,
                                        TavrinWideString form, int32_t number, QStringList *unused,
                                        tavrin::SClientDataSet *dataSet);
TAVRIN_EXPORT void EliminarCombinacionWord(QWidget *window, tavrin::TRemoteServer *server, int16_t company,
                                           TavrinWideString program, TavrinWideString user, TavrinWideString password,
                                           TavrinWideString form, TavrinWideString title, QStringList *unused,
                                           bool *deleted);
TAVRIN_EXPORT void EditarCombinacionWord(QWidget *window, tavrin::TRemoteServer *server, int16_t company,
                                         TavrinWideString program, TavrinWideString user, TavrinWideString password,
                                         TavrinWideString form, TavrinWideString title, QStringList *unused);

/// Lets the user choose fields of the dataset and exports them to a spreadsheet. `result` is always false.
TAVRIN_EXPORT void PStGn_CamposExp(QWidget *window, tavrin::TDataSet *dataSet, void *unused, bool *result,
                                   const TavrinChar *userType);

// Texts of the system's 8-bit code page, carried as wide strings whose characters are all of that page.
TAVRIN_EXPORT TavrinWideString FStGn_Encripta(TavrinWideString text);
TAVRIN_EXPORT TavrinWideString FStGn_DesencriptaClave(TavrinWideString text);
TAVRIN_EXPORT TavrinWideString FstGn_Empaquetar(TavrinWideString text);
TAVRIN_EXPORT TavrinWideString FstGn_Desempaquetar(TavrinWideString text);

/// Fills slots 0 to 199 of `list` with the company codes and slot 200 + i with the name of company i; the caller
/// frees the strings. What a slot held is freed first.
TAVRIN_EXPORT void Pgn_LeerEmpresa(TavrinWideString iniFile, TavrinWideString *list, int16_t *count);

TAVRIN_EXPORT void PGn_Acercade(QWidget *window, const TavrinChar *applicationName, const TavrinChar *fileName,
                                const TavrinChar *fechaCliente, const TavrinChar *versionCliente,
                                const TavrinChar *fechaServidor, const TavrinChar *versionServidor);
TAVRIN_EXPORT void PGn_AcercadeDLL(QWidget *window, const TavrinChar *fileName);

/// The query-by-example dialog. The 28 filter texts are the 20 contract values, then the 8 employee values.
TAVRIN_EXPORT bool FboGn_LlamarQBE(
    QWidget *owner, QWidget *window, bool permiteFiltro, const TavrinChar *tabla, bool *contratos, bool *empleados,
    TavrinWideString *c01, TavrinWideString *c02, TavrinWideString *c03, TavrinWideString *c04, TavrinWideString *c05,
    TavrinWideString *c06, TavrinWideString *c07, TavrinWideString *c08, TavrinWideString *c09, TavrinWideString *c10,
    TavrinWideString *c11, TavrinWideString *c12, TavrinWideString *c13, TavrinWideString *c14, TavrinWideString *c15,
    TavrinWideString *c16, TavrinWideString *c17, TavrinWideString *c18, TavrinWideString *c19, TavrinWideString *c20,
    TavrinWideString *e1, TavrinWideString *e2, TavrinWideString *e3, TavrinWideString *e4, TavrinWideString *e5,
    TavrinWideString *e6, TavrinWideString *e7, TavrinWideString *e8, const TavrinChar *indicador, int32_t capacity,
    std::vector<tavrin::TArCampos> *campos, int16_t clauswhere, int16_t fieldCount, TavrinWideString *sql,
    bool restringir, bool pregTodo, const TavrinChar *formatoFecha);
}
