/*
 * Runs the capture from a left click released inside the button or from Space, Return or Enter,
 * without using the button's own clicked signal. The codes travel through one local array: read
 * from the current record, changed in place by the dialog through pointers, then written back
 * under different rules for the first three and the fourth. The link must lead to a client data
 * set with a remote server.
 */
#include "components/pickers/KsDivPol.h"

#include "companions/gallowen/CapturaDivision.h"
#include "components/navigation/GlyphIcon.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tavrin {

TKsDivPol::TKsDivPol(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("KsDivPol"));
    setAutoRaise(true);
    setFixedSize(28, 28);
    setIcon(GlyphIcon(QStringLiteral(":/pictures/KsDivPol.svg")));
    setIconSize(QSize(16, 16));
    setToolTip(QStringLiteral("División política"));
}

TKsDivPol::~TKsDivPol() = default;

// Exactly four lines count: a blank fourth name gives the three-field form.
bool TKsDivPol::HasFourth() const
{
    return campos_.size() == 4 && !IsBlank(campos_[3]);
}

void TKsDivPol::Capture()
{
    TDataSet *dataSet = link_.DataSet();
    auto *client = qobject_cast<TClientDataSet *>(dataSet);
    if (!client || !client->RemoteServer())
        throw Error(QStringLiteral("El botón de división política no tiene un conjunto de datos del servidor."));
    if (campos_.size() < 3)
        throw Error(QStringLiteral("El botón de división política necesita los campos de país, departamento y "
                                   "municipio."));
    std::int32_t codes[4] = {0, 0, 0, 0};
    for (int index = 0; index < 3; ++index) {
        const TField &field = dataSet->FieldByName(campos_[index]);
        // Null, zero and negative values reach the dialog as 0, which the write below treats as
        // not chosen.
        codes[index] = HasValue(field.Value()) && field.AsFloat() > 0 ? field.AsInteger() : 0;
    }
    if (HasFourth()) {
        try {
            const TField &field = dataSet->FieldByName(campos_[3]);
            codes[3] = HasValue(field.Value()) && field.AsFloat() >= 0 ? field.AsInteger() : 0;
        } catch (const std::exception &) {
            codes[3] = 0;
        }
    }
    CapturaDivision2(client->RemoteServer(), window(), &codes[0], &codes[1], &codes[2], &codes[3]);
    dataSet->Edit();
    // One missing code holds back all three: 57, 5 and 0 leave the record's old values, so no
    // half-changed division is stored.
    if (codes[0] != 0 && codes[1] != 0 && codes[2] != 0) {
        for (int index = 0; index < 3; ++index)
            dataSet->FieldByName(campos_[index]).SetAsInteger(codes[index]);
    }
    // The fourth code is written whatever happened to the first three, 0 included.
    if (HasFourth()) {
        try {
            dataSet->FieldByName(campos_[3]).SetAsInteger(codes[3]);
        } catch (const std::exception &) {
            // The locality is the one field whose write may fail quietly.
        }
    }
}

void TKsDivPol::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton;
    QToolButton::mouseReleaseEvent(event);
    // Read after the base handler, whose clicked signal may have disabled the button.
    if (inside && isEnabled())
        Guarded([this] { Capture(); });
}

void TKsDivPol::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { Capture(); });
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace tavrin
