/*
 * Exported entry points that create, open, delete and edit the dynamic reports of a screen, each
 * by passing its arguments on to one method of TFrmCampos. Each call builds its own form through
 * WithPicker, so nothing held in the form outlasts the call. The wide texts become Qt strings at
 * this border, before the form method starts. Creating and deleting also hand a yes or no back
 * through an optional pointer.
 */
#include "documents/reports/Castrove.h"

#include "documents/reports/FrmCampos.h"

using namespace tavrin;

namespace {

template <typename Operation>
void WithPicker(QWidget *owner, Operation &&operation)
{
    // The form goes also when the operation fails; the error then leaves the export.
    TFrmCampos form(owner);
    // The form lives on the stack of this function, so the operation must not keep a reference to
    // it after returning.
    operation(form);
}

} // namespace

void CrearReporteDinamico(QWidget *AppHandle, intptr_t, TRemoteServer *pDCServidor, int16_t pSmCodiEmpr,
                          TavrinWideString pStNombProg, TavrinWideString pStCodiUsua, TavrinWideString pStPassWord,
                          TavrinWideString pNombreForma, TavrinWideString pStTituloForma, bool pBoUsuaAudi,
                          TDataSet *pQr, TavrinWideString pStSQL, bool *pBoCreoReporte)
{
    bool created = false;
    // Cleared before the form exists because an exception skips the assignment at the end; the
    // caller then still reads false. A null pointer means that the caller wants no answer.
    if (pBoCreoReporte)
        *pBoCreoReporte = false;
    // The lambda captures by reference, which is sound because WithPicker runs it before this
    // function goes on.
    WithPicker(AppHandle, [&](TFrmCampos &form) {
        form.KDCrearReporteDinamico(pDCServidor, pSmCodiEmpr, FromWide(pStNombProg), FromWide(pStCodiUsua),
                                    FromWide(pStPassWord), FromWide(pNombreForma), FromWide(pStTituloForma),
                                    pBoUsuaAudi, pQr, FromWide(pStSQL), created);
    });
    if (pBoCreoReporte)
        *pBoCreoReporte = created;
}

void AbrirReporteDinamico(QWidget *AppHandle, intptr_t, TRemoteServer *pDCServidor, int16_t pSmCodiEmpr,
                          TavrinWideString pStNombProg, TavrinWideString pStCodiUsua, TavrinWideString pStPassWord,
                          TavrinWideString pStTituloForma, int32_t pInRmt, TDataSet *pQr, TavrinWideString pStSQL)
{
    WithPicker(AppHandle, [&](TFrmCampos &form) {
        form.KDAbrirReporteDinamico(pDCServidor, pSmCodiEmpr, FromWide(pStNombProg), FromWide(pStCodiUsua),
                                    FromWide(pStPassWord), FromWide(pStTituloForma), pInRmt, pQr, FromWide(pStSQL));
    });
}

void EliminarReporteDinamico(QWidget *AppHandle, intptr_t, TRemoteServer *pDCServidor, int16_t pSmCodiEmpr,
                             TavrinWideString pStNombProg, TavrinWideString pStCodiUsua, TavrinWideString pStPassWord,
                             TavrinWideString pNombreForma, TavrinWideString pStTituloForma, bool *pBoEliminoReporte)
{
    bool deleted = false;
    // As in CrearReporteDinamico, a call that ends in an exception leaves false here, and a null
    // pointer is allowed.
    if (pBoEliminoReporte)
        *pBoEliminoReporte = false;
    WithPicker(AppHandle, [&](TFrmCampos &form) {
        form.KDEliminarReporteDinamico(pDCServidor, pSmCodiEmpr, FromWide(pStNombProg), FromWide(pStCodiUsua),
                                       FromWide(pStPassWord), FromWide(pNombreForma), FromWide(pStTituloForma),
                                       deleted);
    });
    if (pBoEliminoReporte)
        *pBoEliminoReporte = deleted;
}

void EditarReporteDinamico(QWidget *AppHandle, intptr_t, TRemoteServer *pDCServidor, int16_t pSmCodiEmpr,
                           TavrinWideString pStNombProg, TavrinWideString pStCodiUsua, TavrinWideString pStPassWord,
                           TavrinWideString pNombreForma, TavrinWideString pStTituloForma)
{
    WithPicker(AppHandle, [&](TFrmCampos &form) {
        form.KDEditarReporteDinamico(pDCServidor, pSmCodiEmpr, FromWide(pStNombProg), FromWide(pStCodiUsua),
                                     FromWide(pStPassWord), FromWide(pNombreForma), FromWide(pStTituloForma));
    });
}
