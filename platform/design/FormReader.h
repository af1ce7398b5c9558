#pragma once

#include "platform/design/PaletteEntry.h"

#include <QUiLoader>

namespace tavrin {

/// Reads a form stored by the form designer, making the palette's classes through their entries and the rest as Qt
/// does. Setters see the reading as the loading of a stored form.
class TAVRIN_API FormReader : public QUiLoader {
    Q_OBJECT

public:
    explicit FormReader(Palette palette, QObject *parent = nullptr);
    ~FormReader() override;

    /// Builds the form stored in the resource or file at `path` as a child of `target`, filling it, and answers
    /// the form's top widget. Throws FileError with a Spanish message when the file is missing or not a form.
    QWidget *ReadInto(const QString &path, QWidget &target);

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override;

private:
    Palette palette_;
};

/// Gives `value` to the property `name` of every object on `form` that has such a property of a pointer type that
/// `value` fits, and holds no object yet. A stored form cannot hold a link to another object, so a screen makes its
/// links once the form is read.
TAVRIN_API void LinkUnset(QWidget &form, const char *name, QObject *value);

} // namespace tavrin
