#pragma once

#include <QWidget>

namespace tavrin {

/// A screen's form: its class names the folder of its saved queries.
class TfrmEmpleados : public QWidget {
    Q_OBJECT
};

} // namespace tavrin
