#pragma once

#include "platform/core/Export.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <vector>

class QLabel;
class QTimer;

namespace tavrin {

/// One attached label: the font it gets back when it is no longer lit, and where it leads.
class TAVRIN_API TInfoAyudaControls {
public:
    void crear(QLabel *label, const QString &path, const QString &parameters, quint32 handle);

    QPointer<QLabel> ObjetoLabel;
    /// Black, no style.
    QFont Fuente;
    /// A web address, a command line, or the file of a library.
    QString Path;
    /// The parameter text of a library; empty otherwise.
    QString Parametros;
    quint32 HandleTareas = 0;
};

/// Turns ordinary labels of a screen into information links: the pointer over such a label lights it up, and a click
/// opens its web page or starts its program with a filter made from the current record of the data-aware edit that
/// the label describes. A program is first brought up to date from the server's update folder.
///
/// A key text tells which columns the filter names and which fields give their values: "A,X;B,Y;" is column A from
/// field X and column B from field Y.
class TAVRIN_API TKInfoAyuda : public QObject {
    Q_OBJECT

public:
    /// The most labels that one component handles.
    static constexpr int MaxLabels = 256;

    explicit TKInfoAyuda(QObject *parent = nullptr);
    ~TKInfoAyuda() override;

    /// Replaces the attached labels, each with its link text, and forgets the keys. Counts that differ attach nothing.
    void AsignarEventosMouseDown(const QList<QLabel *> &labels, const QVariantList &links);
    /// Adds labels of a library: each element a list of the link text and the parameter text.
    void AsignarEventosMouseDownDLL(const QList<QLabel *> &labels, const QVariantList &data, quint32 handle);
    /// Builds the key text of a label from names and fields separated by ";" and keeps it; the first one of a label
    /// is the one used.
    void CrearLlavesInformacion(const QString &names, const QString &fields, QLabel *label);
    [[nodiscard]] std::unique_ptr<TInfoAyudaControls>
    GenerarInfoLabels(QLabel *label, const QString &path, const QString &parameters, quint32 handle) const;
    void AsignarEventosMouseControls();

    /// The key text kept for the label; empty when none.
    [[nodiscard]] QString BuscarLlave(const QLabel *label) const;
    /// The filter that a click on the label hands over for the current record.
    [[nodiscard]] QString Filter(const QLabel *label) const;
    /// What a click on the label does.
    void ClickLabels(QLabel *label);
    [[nodiscard]] int Count() const { return int(controls_.size()); }
    /// The call prepared for a library's entry by the last click on a label of a library, with the entry's name.
    [[nodiscard]] const QString &PreparedLibraryCall() const { return preparedCall_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MoverMouseLabel(QLabel *label);
    void RevisarTiempoMuestra();
    void ActualizarDefaultsLabels();
    void LiberarObjetosControl();
    void Restore(TInfoAyudaControls &record);

    QTimer *temporizador_ = nullptr;
    std::vector<std::unique_ptr<TInfoAyudaControls>> controls_;
    std::vector<std::pair<QString, QPointer<QLabel>>> llaves_;
    quint8 intervalo_ = 0;
    quint8 punteroCola_ = 0;
    bool cursorSet_ = false;
    QString preparedCall_;
};

} // namespace tavrin
