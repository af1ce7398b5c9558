/*
 * Gives a form's special buttons uniform pictures and builds the logo button. The buttons are told
 * apart by their Qt meta-object, through a table that pairs a class with a picture and a hint
 * flag.
 */
#include "components/navigation/ComponentPictures.h"

#include "components/buttons/KsFecha.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/GlyphIcon.h"
#include "components/notes/KNotas.h"
#include "components/pickers/KsDivPol.h"
#include "components/query/KDBQbe.h"
#include "components/trees/KsNivel.h"

#include <QToolButton>

namespace tavrin {

void AssignComponentPictures(QWidget &form, const QList<const QWidget *> &keep,
                             const std::function<void(QToolButton &)> &hinted)
{
    const struct {
        const QMetaObject *kind;
        const char *picture;
        bool hints;
    } pictures[] = {
        {&TKPField::staticMetaObject, "KPFIELD", true}, {&TKsFecha::staticMetaObject, "FECHA", false},
        {&TKPQuery::staticMetaObject, "KPQUERY", true}, {&TKsDivPol::staticMetaObject, "KsDivPol", false},
        {&TKsHora::staticMetaObject, "KSHORA", false},  {&TKNivel::staticMetaObject, "KNivel", false},
        {&TKSDBQbe::staticMetaObject, "QBE", true},     {&TKNotas::staticMetaObject, "NOTAS", true},
    };
    for (QToolButton *button : form.findChildren<QToolButton *>()) {
        if (keep.contains(button))
            continue;
        // inherits also accepts derived classes and the first matching row wins, so a row for a
        // derived class must stand before that of its base.
        for (const auto &[kind, picture, hints] : pictures) {
            if (!button->metaObject()->inherits(kind))
                continue;
            // Replaces the size set by the button's own constructor: a TKPField goes from 24 x 21
            // to 28 x 28.
            button->setFixedSize(28, 28);
            button->setIcon(GlyphIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture))));
            if (hints && hinted)
                hinted(*button);
            break;
        }
    }
}

QToolButton *MakeProductLogo(QWidget *parent, int width, int height)
{
    auto *logo = new QToolButton(parent);
    logo->setObjectName(QStringLiteral("ImgTavrin"));
    logo->setAutoRaise(true);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setFixedSize(width, height);
    // Leaves a margin of 4 pixels at each side and 3 above and below: a 100 x 30 button gets a 92
    // x 24 icon.
    logo->setIconSize({width - 8, height - 6});
    logo->setIcon(GlyphIcon(QStringLiteral(":/pictures/logo_tavrin.svg"), 1));
    logo->setToolTip(QStringLiteral("Acerca de Tavrin"));
    logo->setAccessibleName(QStringLiteral("Acerca de Tavrin"));
    return logo;
}

} // namespace tavrin
