#pragma once

#include "ancestors/session/Permissions.h"

#include <QColor>
#include <QStringList>

namespace tavrin {

/// A tool that needs the signed-on connection and a company; its button stays off until the start-up has them.
enum class SessionTool { Cubes, MailMerge };

/// What the start-up asks of the form it starts: the form implements it and arranges its controls accordingly.
class SessionForm {
public:
    virtual ~SessionForm() = default;

    /// The form's own window, which the menu's task window is told about.
    [[nodiscard]] virtual qint64 WindowHandle() const = 0;
    /// The title the application carries, which a screen started by a link leaves for the menu.
    [[nodiscard]] virtual QString ApplicationTitle() const = 0;
    /// The names of the fields of the screen's query, to recognise a hyperlink filter.
    [[nodiscard]] virtual QStringList QueryFieldNames() const { return {}; }

    /// An error dialog with "Aceptar"; it returns when the user has closed it.
    virtual void ShowError(const QString &text) = 0;
    /// Ends the application once control is back in its event loop.
    virtual void Terminate() = 0;

    /// The status panel of the user.
    virtual void ShowUser(const QString &) {}
    /// What the master forms show for the user's permissions; the other ancestors decide on their own.
    virtual void ApplyAccess(const ScreenAccess &) {}
    /// Fills the company selector, codes and names at the same index.
    virtual void LoadCompanies(const QStringList &codes, const QStringList &names) = 0;
    virtual void SelectCompany(qsizetype index) = 0;
    /// The date format of the query by example.
    virtual void SetQueryDateFormat(const QString &) {}
    virtual void SetToolEnabled(SessionTool, bool) {}
    /// The key under which the notes library keeps the screen's notes; empty when the form has no notes button.
    [[nodiscard]] virtual QString NotesFormKey() const { return {}; }
    /// The notes button's picture: whether the screen has notes the user can see.
    virtual void ShowNotesPicture(bool) {}
    /// The database information line and the colour of the engine's panel.
    virtual void ShowDatabaseInformation(const QString &, const QColor &) {}
};

} // namespace tavrin
