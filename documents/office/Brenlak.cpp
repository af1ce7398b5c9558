/*
 * Converts between the wide strings of the exported calls and QString, and hands the work to
 * dialogs and to the Empaquetar functions. Inputs are copied on entry by Text or FromWide, and
 * output slots are rewritten through Replace, which frees the old string first. The export and
 * query dialogs live on the stack of their call, and the functions here keep no state between
 * calls.
 */
#include "documents/office/Brenlak.h"

#include "components/about/Gn_acerc.h"
#include "components/buttons/KsFecha.h"
#include "components/lists/KsCodigos.h"
#include "components/query/KQbe.h"
#include "documents/office/Empaquetar.h"
#include "documents/office/UGnEspera.h"
#include "documents/office/UgnExpor.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>

#include <memory>

using namespace tavrin;

namespace {

// Counts up to the terminating zero, so the text must end in one. The result is a deep copy that
// outlives the caller's buffer; null gives an empty string.
QString Text(const TavrinChar *text)
{
    if (text == nullptr)
        return {};
    qsizetype length = 0;
    while (text[length] != 0)
        ++length;
    return QString(reinterpret_cast<const QChar *>(text), length);
}

// The slot must already hold a value that TavrinFreeString accepts, because the old content goes
// before the new one is written. A null slot is an output the caller does not want.
void Replace(TavrinWideString *slot, const QString &text)
{
    if (slot == nullptr)
        return;
    TavrinFreeString(*slot);
    *slot = ToWide(text);
}

} // namespace

void PStGn_CamposExp(QWidget *window, TDataSet *dataSet, void *, bool *result, const TavrinChar *userType)
{
    // Declared first so that it runs last, on each way out: cancel, finished export or an
    // exception.
    const auto finish = qScopeGuard([result] {
        if (result != nullptr)
            *result = false;
    });
    TFrmExporta dialog(window);
    dialog.FUsuario = Text(userType);
    if (dataSet != nullptr)
        dialog.LlenarCamposHabiles(*dataSet);
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    // Created after the dialog that is its parent, so it is destroyed first and the dialog does
    // not delete it again.
    const auto wait = std::make_unique<TFrmEspera>(&dialog);
    wait->show();
    // Handles the pending paint events now, since control does not return to the event loop before
    // the export call comes back.
    QCoreApplication::processEvents();
    dialog.scExcelExport1->SetDataset(dataSet);
    dialog.scExcelExport1->SetCampos(dialog.LstCdgSeleccion->Codigos());
    dialog.scExcelExport1->ExportDataSet();
}

TavrinWideString FStGn_Encripta(TavrinWideString text)
{
    return ToWide(Empaquetar::Encripta(FromWide(text)));
}
TavrinWideString FStGn_DesencriptaClave(TavrinWideString text)
{
    return ToWide(Empaquetar::DesencriptaClave(FromWide(text)));
}

// A failure in the packing comes back as text in place of the result: a standard exception gives
// its message, anything else a fixed sentence.
TavrinWideString FstGn_Empaquetar(TavrinWideString text)
{
    try {
        return ToWide(Empaquetar::Empaqueta(FromWide(text)));
    } catch (const std::exception &error) {
        return ToWide(QStringLiteral("Error en %1 ").arg(MessageOf(error)));
    } catch (...) {
        return ToWide(QStringLiteral("Error no conocido "));
    }
}

TavrinWideString FstGn_Desempaquetar(TavrinWideString text)
{
    return ToWide(Empaquetar::Desempaqueta(FromWide(text)));
}

// The list needs 400 slots. With three companies, codes go to slots 0 to 2 and names to 200 to
// 202, and the other slots keep what they held. A null list with a valid count asks for the number
// alone.
void Pgn_LeerEmpresa(TavrinWideString iniFile, TavrinWideString *list, int16_t *count)
{
    const Empaquetar::CompanyList companies = Empaquetar::LeerEmpresas(FromWide(iniFile));
    if (list != nullptr) {
        for (int i = 0; i < companies.codes.size(); ++i) {
            Replace(&list[i], companies.codes[i]);
            Replace(&list[200 + i], companies.names[i]);
        }
    }
    if (count != nullptr)
        *count = int16_t(companies.codes.size());
}

void PGn_Acercade(QWidget *window, const TavrinChar *applicationName, const TavrinChar *fileName,
                  const TavrinChar *fechaCliente, const TavrinChar *versionCliente, const TavrinChar *fechaServidor,
                  const TavrinChar *versionServidor)
{
    ShowAboutBox(window, Text(applicationName), Text(fileName), Text(fechaCliente), Text(versionCliente),
                 Text(fechaServidor), Text(versionServidor));
}

void PGn_AcercadeDLL(QWidget *window, const TavrinChar *fileName)
{
    ShowAboutBox(window, {}, Text(fileName), {}, {}, {}, {});
}

// Gathers the separate arguments into one QbeCall, runs the dialog on it and copies the values
// back. A null flag or text pointer reads as false or empty and is not written.
bool FboGn_LlamarQBE(QWidget *owner, QWidget *window, bool permiteFiltro, const TavrinChar *tabla, bool *contratos,
                     bool *empleados, TavrinWideString *c01, TavrinWideString *c02, TavrinWideString *c03,
                     TavrinWideString *c04, TavrinWideString *c05, TavrinWideString *c06, TavrinWideString *c07,
                     TavrinWideString *c08, TavrinWideString *c09, TavrinWideString *c10, TavrinWideString *c11,
                     TavrinWideString *c12, TavrinWideString *c13, TavrinWideString *c14, TavrinWideString *c15,
                     TavrinWideString *c16, TavrinWideString *c17, TavrinWideString *c18, TavrinWideString *c19,
                     TavrinWideString *c20, TavrinWideString *e1, TavrinWideString *e2, TavrinWideString *e3,
                     TavrinWideString *e4, TavrinWideString *e5, TavrinWideString *e6, TavrinWideString *e7,
                     TavrinWideString *e8, const TavrinChar *indicador, int32_t capacity,
                     std::vector<TArCampos> *campos, int16_t clauswhere, int16_t, TavrinWideString *sql,
                     bool restringir, bool, const TavrinChar *formatoFecha)
{
    // The order ties each parameter to its index, c01 to contrato[0] and c20 to contrato[19], for
    // reading and for writing back.
    TavrinWideString *contract[] = {c01, c02, c03, c04, c05, c06, c07, c08, c09, c10,
                                    c11, c12, c13, c14, c15, c16, c17, c18, c19, c20};
    TavrinWideString *employee[] = {e1, e2, e3, e4, e5, e6, e7, e8};
    QbeCall call;
    call.permiteFiltro = permiteFiltro;
    call.tabla = Text(tabla).left(255);
    call.filters.contratos = contratos != nullptr && *contratos;
    call.filters.empleados = empleados != nullptr && *empleados;
    for (size_t i = 0; i < std::size(contract); ++i)
        call.filters.contrato[i] = contract[i] != nullptr ? FromWide(*contract[i]) : QString();
    for (size_t i = 0; i < std::size(employee); ++i)
        call.filters.empleado[i] = employee[i] != nullptr ? FromWide(*employee[i]) : QString();
    call.filters.indicador = Text(indicador).left(255);
    call.capacity = capacity;
    call.campos = campos;
    call.clauswhere = clauswhere;
    call.sql = sql != nullptr ? FromWide(*sql) : QString();
    call.restringir = restringir;
    // The library's dialog always asks before it searches everything.
    call.pregTodo = true;
    call.formatoFecha = Text(formatoFecha);
    TKQBE dialog(window != nullptr ? window : owner);
    dialog.DateButton().SetEdition(DateButtonEdition::OfficeLibrary());
    const bool accepted = dialog.FboGn_LlamarQBE(call);
    // The values are written back whether or not the dialog was accepted, so only the returned
    // flag tells the caller which it was.
    if (contratos != nullptr)
        *contratos = call.filters.contratos;
    if (empleados != nullptr)
        *empleados = call.filters.empleados;
    for (size_t i = 0; i < std::size(contract); ++i)
        Replace(contract[i], call.filters.contrato[i]);
    for (size_t i = 0; i < std::size(employee); ++i)
        Replace(employee[i], call.filters.empleado[i]);
    Replace(sql, call.sql);
    return accepted;
}
