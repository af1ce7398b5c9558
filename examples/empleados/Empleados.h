#pragma once

#include "ancestors/master/FrmFormaMaestro.h"

/// The employees of a company, as the screens' guide writes it.
class TFrmEmpleados : public tavrin::TfrmFormaMaestro {
    Q_OBJECT

public:
    explicit TFrmEmpleados(QWidget *parent = nullptr);

    tavrin::SClientDataSet *CdsEmpleados = nullptr;
};
