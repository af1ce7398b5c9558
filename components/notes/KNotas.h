#pragma once

#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/core/Event.h"
#include "platform/data/DataSet.h"

#include <QPointer>
#include <QToolButton>

namespace tavrin {

/// The button through which a screen reaches its notes. Its picture tells whether the screen, or the current value
/// of its watched field, has notes the user can see; a click opens them. With a dataset and a field it also follows
/// that dataset's posts and scrolls.
///
/// It chains its handlers onto the dataset's after-post and after-scroll events: the dataset's own run first, and
/// the button's go away with the button or with another dataset, whichever dies first.
class TAVRIN_API TKNotas : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *DataSet READ DataSet WRITE SetDataset)
    Q_PROPERTY(QString TituloForma MEMBER FTituloForma)
    Q_PROPERTY(QString Forma MEMBER FForma)
    Q_PROPERTY(QString Campo MEMBER FCampo)
    Q_PROPERTY(QString Usuario MEMBER FUsuario)
    Q_PROPERTY(tavrin::SDCOMConnection *Servidor READ Servidor WRITE SetServidor)

public:
    explicit TKNotas(QWidget *parent = nullptr);
    ~TKNotas() override;

    [[nodiscard]] TDataSet *DataSet() const { return FDataSet; }
    void SetDataset(TDataSet *dataSet);
    [[nodiscard]] SDCOMConnection *Servidor() const { return FSERVIDOR; }
    void SetServidor(SDCOMConnection *server);

    QString FTituloForma;
    QString FForma;
    QString FCampo;
    QString FUsuario;

    /// Opens the notes and refreshes the picture.
    void Click();
    /// The watched field's value as the notes keep it.
    [[nodiscard]] QString RetornarValorCampo() const;
    /// Whether the picture is the one of existing notes.
    [[nodiscard]] bool ShowsNotes() const { return showsNotes_; }
    /// The picture of existing notes, or the one of none.
    void SetGlyph(bool notes);

    /// Runs before the notes open, as a click handler of the screen.
    Event<> OnClick;

private:
    void Refresh();

    QPointer<TDataSet> FDataSet;
    QPointer<SDCOMConnection> FSERVIDOR;
    EventHook afterPost_;
    EventHook afterScroll_;
    bool showsNotes_ = false;
};

} // namespace tavrin
