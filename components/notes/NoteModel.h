#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/core/DateTime.h"
#include "platform/data/DataSource.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace tavrin {

/// Where the notes of a screen are kept and which of them a user sees. The package's notes form and the notes
/// library's window edit the same rows of GN_NOTAS, GN_CONOT and GN_NFILE; the edition says how they differ.
struct NotesEdition {
    enum class Kind { Package, Library };
    Kind kind = Kind::Package;

    [[nodiscard]] bool IsLibrary() const { return kind == Kind::Library; }
    /// The build of the client dataset that the edition's datasets use.
    [[nodiscard]] DataSetEdition DataSets() const
    {
        return IsLibrary() ? DataSetEdition::NotesLibrary() : DataSetEdition::Full();
    }
    [[nodiscard]] static NotesEdition Package() { return {Kind::Package}; }
    [[nodiscard]] static NotesEdition Library() { return {Kind::Library}; }
};

/// The datasets of the notes of one screen and the rules of a note: which notes a user sees, how a note is numbered,
/// what a new note holds, the alert switches, the checks before saving, the audit stamps, and the recipients and
/// files that follow the current note.
class TAVRIN_API TNoteModel : public QObject {
    Q_OBJECT

public:
    explicit TNoteModel(NotesEdition edition, QObject *parent = nullptr);
    ~TNoteModel() override;

    [[nodiscard]] const NotesEdition &Edition() const { return edition_; }

    SClientDataSet &QryGnNotas;
    SClientDataSet &QryExiste;
    SClientDataSet &QryTemporal;
    SClientDataSet &QryUsuarios;
    SClientDataSet &QryGnConot;
    SClientDataSet &QryValidar;
    SClientDataSet &QryGnNfile;
    SClientDataSet &QryBiEmple;

    TDataSource &DtsGnNotas;
    TDataSource &DtsGnConot;
    TDataSource &DtsGnNfile;
    TDataSource &DtsUsuarios;

    QString FUsuario;
    QString FNombreForma;
    QString FNombreCampo;
    QString FTemaCampo;
    QString FAliasName;
    QString FTituloForma;
    int FRMT_NOTA = 0;
    bool gBoModificado = false;

    /// Every dataset takes the connection, so that all of them reach the same server.
    void AsignarRSvr(TRemoteServer *server);

    /// The notes that the user wrote for the screen (no field name) or for one value of one field, and the generic
    /// notes of the same screen and value written by anybody.
    void GenerarSqlForma(const QString &user, const QString &form, const QString &field, const QString &value);
    /// Counts what `GenerarSqlForma` would show; `ExistenNotas` reads the count.
    void GenerarSqlBusqueda(const QString &user, const QString &form, const QString &field, const QString &value);
    [[nodiscard]] bool ExistenNotas() const;
    /// Whether the user sees notes of the screen, or of one value of one field: one count on the server, with no
    /// window built for it.
    [[nodiscard]] static bool NotesExist(TRemoteServer *server, const QString &user, const QString &form,
                                         const QString &field, const QString &value,
                                         NotesEdition edition = NotesEdition::Package());
    /// One note of that writer.
    void GenerarSqlUnico(const QString &user, const QString &form, int number);
    /// One note of the screen, whoever wrote it.
    void GenerarSqlUnico2(const QString &form, int number);
    /// The next note number for the form key of the current note as the notes stand: the highest of the screen plus
    /// 1, or 1. A save does not use it: a new note goes with 0 and the server numbers it, so that two screens saving
    /// at once never draw the same number.
    [[nodiscard]] int CalcularSecuencial();
    void ReAbrirNFile(const QString &form, int number);
    /// Reopens the files of the current note, or closes them while it has no key yet.
    void ValidarNavegador();
    void CerrarSesion();

    /// The application server's clock, for the stamps of edited notes, recipients and files.
    [[nodiscard]] DateTime ServerTime();

    /// The sender's name, mailbox and mailbox password; the user code matches in any case. False when the user has
    /// neither mailbox nor password.
    bool DatosUsuario(const QString &user, QString &name, QString &mailbox, QString &password);
    [[nodiscard]] QString GetMailUsuar(const QString &user);
    [[nodiscard]] QString GetNomUsuar(const QString &user);
    [[nodiscard]] QString GetPassUsuar(const QString &user);

    /// Runs after a note was posted and before it is applied; the package mails the note from here.
    std::function<void()> OnNotePosted;
    /// Asked before a note is deleted; raising `Abort` keeps it.
    std::function<void()> OnConfirmDelete;

private:
    class NotesDataSet;

    void DeclareFields();
    void Hook();
    void NewNote();
    void AlertChanged(TField &field);
    void CheckNote();
    void NotePosted();
    void NoteApplied();
    void CurrentNoteChanged();
    void NewRecipient();
    void RecipientCodeChanged(TField &field);
    void RecipientName(TDataSet &dataSet);
    void NewFile();
    void ApplyAndReopen(SClientDataSet &dataSet, const std::function<void()> &reopen);
    [[nodiscard]] QString FirstText(const QString &sql, const QString &user);

    NotesEdition edition_;
};

} // namespace tavrin
