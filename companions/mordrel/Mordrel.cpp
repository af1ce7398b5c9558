/*
 * Supplies the navigator's hint texts, a check for existing notes, and the version data of the
 * module.
 */
#include "companions/mordrel/Mordrel.h"

#include "components/notes/NoteModel.h"
#include "platform/core/VersionInfo.h"

namespace tavrin::Mordrel {

// Position decides which button a hint belongs to, so inserting or moving an entry shifts those
// after it; one entry too few would still compile and leave the last hint empty.
const std::array<QString, TDBNavigator::ButtonCount> BtnHintOpcion{
    QStringLiteral("Primer Registro"),         QStringLiteral("Registro Anterior"),
    QStringLiteral("Registro Siguiente"),      QStringLiteral("Último Registro"),
    QStringLiteral("Insertar Registro"),       QStringLiteral("Borrar Registro"),
    QStringLiteral("Modificar Registro"),      QStringLiteral("Grabar Cambios"),
    QStringLiteral("Cancelar Cambios"),        QStringLiteral("Refrescar Datos"),
    QStringLiteral("Aplicar Actualizaciones"), QStringLiteral("Cancelar Actualizaciones")};

bool ExistenNotas(const TKNotas &notes)
{
    return TNoteModel::NotesExist(notes.Servidor(), notes.FUsuario, notes.FForma, {}, {});
}

} // namespace tavrin::Mordrel

TAVRIN_VERSION_INFO("1.0.0.0", "Tavrin", "Componentes de negocio", "Tavrin", "Tavrin");
