/*
 * Turns each exported call into one modal session of the cube form. A call builds a Window, which
 * binds the connection and sets the program name, then loads data or the catalogue, picks the tabs
 * that suit the task and shows the form. The program name has to be in place before any catalogue
 * read, because the stored cubes are looked up by it.
 */
#include "documents/cubes/Esquelt.h"

#include "documents/cubes/UGraficaBpl.h"
#include "platform/core/VersionInfo.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace tavrin;

namespace {

/// The window of one export, bound to the caller's connection, with the host program's description as its title.
struct Window {
    Window(QWidget *owner, TRemoteServer *server, TavrinWideString program) : form(owner)
    {
        form.Bind(server);
        form.gStNombProg = FromWide(program);
        if (const auto version = ReadVersionInfo(QCoreApplication::applicationFilePath()))
            form.cubeTitle = version->description;
    }
    // This body runs before the form is destroyed, so the four data sets still exist here. It also
    // runs when a step throws, so they are closed on that path too.
    ~Window()
    {
        for (SClientDataSet *data : {form.CdsGnDgraf, form.CdsGnDdgra, form.CdsTemporal, form.CdsLocal})
            data->Close();
    }
    TFrmGraficaBpl form;
};

} // namespace

void FGenerarGrafica(QWidget *window, TRemoteServer *server, SClientDataSet *dataSet, TavrinWideString program,
                     TavrinWideString user)
{
    Window cube(window, server, program);
    cube.form.gStCodiUsua = FromWide(user);
    cube.form.UseData(dataSet);
    cube.form.ShowTabs({cube.form.TbSDatos, cube.form.TbSGrafica, cube.form.TbsAnalisis});
    ShowModal(cube.form);
}

void FAbrirGraficaDinamica(QWidget *window, TRemoteServer *server, int16_t number, TavrinWideString program,
                           SClientDataSet *dataSet)
{
    Window cube(window, server, program);
    // The field list must be filled first: AbrirDinamico looks up the caption of every stored
    // field in it and throws when one is not there.
    cube.form.UseData(dataSet);
    cube.form.AbrirDinamico(number);
    cube.form.ShowTabs({cube.form.TbSGrafica, cube.form.TbsAnalisis});
    cube.form.SpdBttnSalvarDinamico->setEnabled(false);
    cube.form.EdtTitulo->setEnabled(false);
    ShowModal(cube.form);
}

void FAbrirGraficaDinamicaSQL(QWidget *window, TRemoteServer *server, TavrinWideString program, SClientDataSet *dataSet)
{
    Window cube(window, server, program);
    // Without a data set the form still opens, with no cube computed.
    if (dataSet != nullptr)
        cube.form.AbrirSQL(*dataSet);
    cube.form.ShowTabs({cube.form.TbSGrafica, cube.form.TbsAnalisis});
    cube.form.SpdBttnSalvarDinamico->setEnabled(false);
    cube.form.EdtTitulo->setEnabled(false);
    ShowModal(cube.form);
}

void FEditarGraficaDinamica(QWidget *window, TRemoteServer *server, TavrinWideString program)
{
    Window cube(window, server, program);
    cube.form.LeerCatalogo();
    cube.form.ShowTabs({cube.form.TbSEditar});
    ShowModal(cube.form);
}

void FEliminarGraficaDinamica(QWidget *window, TRemoteServer *server, TavrinWideString program)
{
    Window cube(window, server, program);
    cube.form.LeerCatalogo();
    cube.form.ShowTabs({cube.form.TbSEliminar});
    ShowModal(cube.form);
}
