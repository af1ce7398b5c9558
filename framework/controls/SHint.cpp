/*
 * Builds the text of a tree node's ancestors by querying one node at a time and following ARB_PADR
 * upwards. Company, tree, node and server must be set before GetHint, which replaces hint_ only
 * after the whole walk has succeeded, so a failure keeps the previous text.
 */
#include "framework/controls/SHint.h"

#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/Field.h"

#include <QSet>

namespace tavrin {

namespace {

/// The first letter as it stands, the rest (at most 255 letters) in lower case.
QString Capitalised(const QString &text, qsizetype limit = -1)
{
    if (text.isEmpty())
        return text;
    // A negative limit keeps the whole rest; 255 allows a result of 256 characters, as the first
    // is not counted.
    const QString rest = limit < 0 ? text.mid(1) : text.mid(1, limit);
    return text.left(1) + LowerAscii(rest);
}

} // namespace

SHint::SHint(QObject *parent) : QObject(parent) {}

SHint::~SHint() = default;

void SHint::GetHint()
{
    try {
        SClientDataSet tree(nullptr, DataSetEdition::Library());
        tree.setObjectName(QStringLiteral("CdsArbol"));
        tree.SetRemoteServer(server_);
        tree.SetProviderName(QStringLiteral("PrGeneral"));
        // Every call reuses the same dataset, so a row's fields must be taken before the next call
        // replaces them. False means that no such node exists.
        auto read = [&](const QString &code) {
            tree.Close();
            tree.SetCommandText(QStringLiteral(
                "SELECT N.NAR_NOMB, A.ARB_CODI, A.ARB_NOMB, A.ARB_PADR FROM GN_ARBOL A LEFT JOIN GN_NARBO N ON "
                "N.EMP_CODI = A.EMP_CODI AND N.TAR_CODI = A.TAR_CODI AND N.NAR_CODI = A.NAR_CODI WHERE A.EMP_CODI = "
                ":EMP_CODI AND A.TAR_CODI = :TAR_CODI AND A.ARB_CODI = :ARB_CODI"));
            tree.ParamByName(QStringLiteral("EMP_CODI")).SetAsInteger(empresa_);
            tree.ParamByName(QStringLiteral("TAR_CODI")).SetAsInteger(tipoArbol_);
            tree.ParamByName(QStringLiteral("ARB_CODI")).SetAsString(code);
            tree.Open();
            return !tree.IsEmpty();
        };
        QStringList lines;
        // The node itself gives only its parent code and no line; an unknown node leaves the hint
        // empty.
        if (read(nodo_)) {
            QString parent = tree.FieldByName(QStringLiteral("ARB_PADR")).AsString();
            QSet<QString> seen{nodo_};
            // For a node C under B under A, B is read first and A is then put before it. The walk
            // ends at a code without a row or one already seen, the starting node included.
            while (!seen.contains(parent) && read(parent)) {
                seen.insert(parent);
                lines.prepend(Capitalised(tree.FieldByName(QStringLiteral("NAR_NOMB")).AsString(), 255)
                              + QStringLiteral(": ") + tree.FieldByName(QStringLiteral("ARB_CODI")).AsString()
                              + QStringLiteral(" - ")
                              + Capitalised(tree.FieldByName(QStringLiteral("ARB_NOMB")).AsString()));
                parent = tree.FieldByName(QStringLiteral("ARB_PADR")).AsString();
            }
        }
        hint_ = lines.join(QStringLiteral("\r\n"));
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Se generó el siguiente error:\r") + MessageOf(error));
    }
}

} // namespace tavrin
