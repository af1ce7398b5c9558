#pragma once

#include "platform/core/Export.h"
#include "platform/core/WideString.h"
#include "platform/data/FieldDef.h"

#include <QString>
#include <QVariant>

#include <optional>

#include <vector>

class QWidget;

namespace tavrin {

class SClientDataSet;

/// A field that a group update may change.
struct HarrowinCampo {
    QString name;
    QString label;
    FieldType type = FieldType::Unknown;
    int size = 0;
};

/// The field structure of a screen's main dataset, built once when the screen starts and handed back to each group
/// update. It also keeps the values of the latest update statement, under the names of its parameters, since the
/// statement carries them as parameters and never in its text.
struct TAVRIN_API TLsEstructura {
    std::vector<HarrowinCampo> campos;
    bool upperCase = false;
    std::vector<std::pair<QString, QVariant>> valores;

    [[nodiscard]] const HarrowinCampo *Find(const QString &name) const;
    /// The value given for that parameter, when the latest update statement has it.
    [[nodiscard]] std::optional<QVariant> Valor(const QString &parameter) const;
};

/// One chosen field and its value as the user typed it.
struct HarrowinCambio {
    QString campo;
    QString valor;
};

/// Splits "FIELD=value,FIELD=value" at the commas that open another field of the structure, and each item at its
/// first "=": a value may hold commas and "=" of its own.
[[nodiscard]] TAVRIN_API std::vector<HarrowinCambio> SepararCambios(const QString &cambios, const TLsEstructura &lista);

/// The value typed for a field as the database takes it; raises a conversion error with a Spanish message naming
/// the field when it is no value of the field's type, or too long.
[[nodiscard]] TAVRIN_API QVariant ValorDeCampo(const HarrowinCampo &campo, const QString &texto);

/// The update of the rows of the dataset's selection: each chosen field set to a parameter, the audit columns that
/// the table has stamped with the user, the server time (parameter P_FECHA_SERVIDOR) and "M", and the selection's own
/// condition, with its parameters. Raises an error with a Spanish message when the selection is not one table.
[[nodiscard]] TAVRIN_API QString SentenciaActualizacion(TLsEstructura &lista, const SClientDataSet &dataSet,
                                                        const std::vector<HarrowinCambio> &cambios,
                                                        const QString &usuario);

/// The dialog in which the user ticks fields and types their new values. Answers false when the user closed it.
[[nodiscard]] TAVRIN_API bool EscogerCambios(QWidget *window, const TLsEstructura &lista,
                                             std::vector<HarrowinCambio> &cambios);

} // namespace tavrin

/// Fills the structure with the fields of the dataset that a group update may change: visible data fields that are
/// not binary, neither the company nor the audit columns.
TAVRIN_EXPORT void PLsGn_GenerarEstructura(tavrin::SClientDataSet *dataSet, tavrin::TLsEstructura *lista,
                                           bool upperCase);
/// Lets the user choose fields and values; they come back as "FIELD=value" items joined by ",".
TAVRIN_EXPORT bool FboGn_EstructurarCambios(QWidget *window, tavrin::TLsEstructura *lista, TavrinWideString *cambios,
                                            int reserved);
/// Lets the user choose fields and values and returns the update statement of the dataset's selection; the values of
/// its parameters stay in the structure.
TAVRIN_EXPORT bool FboGn_EstructurarUpdate(QWidget *window, tavrin::TLsEstructura *lista, int reserved,
                                           tavrin::SClientDataSet *dataSet, TavrinWideString *sentencia,
                                           const TavrinChar *usuario, int reserved2);
