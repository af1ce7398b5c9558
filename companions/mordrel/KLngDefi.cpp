/*
 * Replaces captions and tool tips on a tree of Qt objects with texts looked up by object name, and
 * can put the old ones back. SetJsonText parses and stores the table but touches no object, so
 * Translate has to run after it for the texts to show. Translate passes the target and its
 * descendants to Apply, which keeps the first caption and hint in dynamic properties on the object
 * itself, so the component holds no list of what it translated.
 */
#include "companions/mordrel/KLngDefi.h"

#include "platform/core/Errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace tavrin {

namespace {

// Because the saved texts live on the objects under these names, another TKLngDefi that translates
// the same form finds the same originals.
constexpr auto OriginalText = "tavrinDesignText";
constexpr auto OriginalHint = "tavrinDesignHint";

QString TextOf(const QObject &object)
{
    if (const auto *menu = qobject_cast<const QMenu *>(&object))
        return menu->title();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&object))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(&object))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(&object))
        return group->title();
    if (const auto *action = qobject_cast<const QAction *>(&object))
        return action->text();
    if (const auto *widget = qobject_cast<const QWidget *>(&object); widget && widget->isWindow())
        return widget->windowTitle();
    return {};
}

// Tests the types in the same order as TextOf, so that the caption saved and the one replaced are
// the same property. The window test comes last since a QMenu is a window too.
bool SetText(QObject &object, const QString &text)
{
    if (auto *menu = qobject_cast<QMenu *>(&object))
        menu->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(&object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(&object))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(&object))
        group->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(&object))
        action->setText(text);
    else if (auto *widget = qobject_cast<QWidget *>(&object); widget && widget->isWindow())
        widget->setWindowTitle(text);
    else
        return false;
    return true;
}

QString HintOf(const QObject &object)
{
    if (const auto *action = qobject_cast<const QAction *>(&object))
        return action->toolTip();
    if (const auto *widget = qobject_cast<const QWidget *>(&object))
        return widget->toolTip();
    return {};
}

void SetHint(QObject &object, const QString &hint)
{
    if (auto *action = qobject_cast<QAction *>(&object))
        action->setToolTip(hint);
    else if (auto *widget = qobject_cast<QWidget *>(&object)) {
        widget->setToolTip(hint);
        widget->setAccessibleDescription(hint);
    }
}

} // namespace

TKLngDefi::TKLngDefi(QObject *owner) : QObject(owner) {}

void TKLngDefi::SetJsonText(const QString &text)
{
    QJsonObject texts;
    if (!text.trimmed().isEmpty()) {
        QJsonParseError problem{};
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &problem);
        if (!document.isObject())
            throw ConversionError(
                QStringLiteral("La especificación de idioma no es un objeto JSON: %1").arg(problem.errorString()));
        const QJsonValue found = document.object().value(QStringLiteral("textos"));
        // A missing "textos" is accepted as no texts, while a null or an array is refused.
        if (!found.isUndefined() && !found.isObject())
            throw ConversionError(QStringLiteral("La especificación de idioma no trae sus textos como un objeto."));
        texts = found.toObject();
    }
    // Assigned only after the checks that throw, so a refused text leaves both members as they
    // were.
    json_ = text;
    texts_ = texts;
}

void TKLngDefi::Apply(QObject &object) const
{
    const QString name = object.objectName();
    if (name.isEmpty())
        return;
    const QJsonValue text = texts_.value(name);
    const QJsonValue hint = texts_.value(name + QStringLiteral(".hint"));
    const QVariant designText = object.property(OriginalText);
    // An object is touched when it is named now or was translated before. A button designed as
    // "Save" and shown as "Guardar" gets "Save" back when the next texts omit it.
    if (text.isString() || designText.isValid()) {
        if (!designText.isValid())
            object.setProperty(OriginalText, TextOf(object));
        (void)SetText(object, text.isString() ? text.toString() : object.property(OriginalText).toString());
    }
    const QVariant designHint = object.property(OriginalHint);
    if (hint.isString() || designHint.isValid()) {
        if (!designHint.isValid())
            object.setProperty(OriginalHint, HintOf(object));
        SetHint(object, hint.isString() ? hint.toString() : object.property(OriginalHint).toString());
    }
}

void TKLngDefi::Translate(QObject &target) const
{
    Apply(target);
    for (QObject *owned : target.findChildren<QObject *>())
        Apply(*owned);
}

} // namespace tavrin
