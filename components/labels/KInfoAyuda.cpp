/*
 * Watches labels through an event filter, lights the one under the pointer and, on a left click,
 * follows the link kept in its record. ClickLabels has Filter build an SQL condition from the
 * label's buddy control, then opens a web page, starts a program or prepares a library call. The
 * records in controls_ serve both the clicks and the lighting, and a one-second timer gives every
 * label its plain look back. AsignarEventosMouseDown starts over and clears the keys, so library
 * labels and keys have to be added after it.
 */
#include "components/labels/KInfoAyuda.h"

#include "components/grid/RecordLink.h"
#include "platform/core/Errors.h"
#include "platform/core/Library.h"
#include "platform/core/Text.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/widgets/FieldControl.h"
#include "utilities/update/Jendral.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace tavrin {

namespace {

// Doubles each apostrophe so that the text stays one SQL literal: O'Brien becomes 'O''Brien'.
QString QuotedLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

/// The dataset and field of the data-aware control that the label describes; null when it describes none.
TFieldControl *DescribedControl(const QLabel *label)
{
    // TFieldControl is a base beside the widget class, not above it, so only a dynamic cast gets
    // there from the buddy. A buddy that is no field control gives null.
    return label ? dynamic_cast<TFieldControl *>(label->buddy()) : nullptr;
}

/// Libraries that a label of a library loaded stay loaded for the life of the process.
std::vector<std::unique_ptr<SharedLibrary>> &LoadedLibraries()
{
    static std::vector<std::unique_ptr<SharedLibrary>> libraries;
    return libraries;
}

} // namespace

void TInfoAyudaControls::crear(QLabel *label, const QString &path, const QString &parameters, quint32 handle)
{
    ObjetoLabel = label;
    Path = path;
    Parametros = parameters;
    HandleTareas = handle;
    // Taken when the label is attached: family and size stay, the styles go, so a label that was
    // bold turns plain at the first Restore.
    Fuente = label ? label->font() : QFont();
    Fuente.setBold(false);
    Fuente.setItalic(false);
    Fuente.setUnderline(false);
    Fuente.setStrikeOut(false);
}

TKInfoAyuda::TKInfoAyuda(QObject *parent) : QObject(parent) {}

TKInfoAyuda::~TKInfoAyuda()
{
    if (temporizador_)
        temporizador_->stop();
    LiberarObjetosControl();
    // Override cursors form an application-wide stack; one left pushed here would outlast this
    // object.
    if (cursorSet_)
        QApplication::restoreOverrideCursor();
}

std::unique_ptr<TInfoAyudaControls> TKInfoAyuda::GenerarInfoLabels(QLabel *label, const QString &path,
                                                                   const QString &parameters, quint32 handle) const
{
    auto record = std::make_unique<TInfoAyudaControls>();
    record->crear(label, path, parameters, handle);
    return record;
}

void TKInfoAyuda::LiberarObjetosControl()
{
    for (const std::unique_ptr<TInfoAyudaControls> &record : controls_) {
        if (record->ObjetoLabel)
            record->ObjetoLabel->removeEventFilter(this);
    }
    controls_.clear();
}

void TKInfoAyuda::AsignarEventosMouseDown(const QList<QLabel *> &labels, const QVariantList &links)
{
    // The keys go even when the lists are refused below, so CrearLlavesInformacion has to be
    // called again after this method.
    llaves_.clear();
    if (!temporizador_) {
        temporizador_ = new QTimer(this);
        temporizador_->setInterval(1000);
    }
    if (!controls_.empty())
        LiberarObjetosControl();
    // The earlier labels are already detached here, so a refused call leaves none attached.
    if (links.size() != labels.size() || labels.size() > MaxLabels)
        return;
    for (qsizetype index = 0; index < labels.size(); ++index)
        controls_.push_back(GenerarInfoLabels(labels[index], links[index].toString(), {}, 0));
    AsignarEventosMouseControls();
}

void TKInfoAyuda::AsignarEventosMouseDownDLL(const QList<QLabel *> &labels, const QVariantList &data, quint32 handle)
{
    if (!temporizador_) {
        temporizador_ = new QTimer(this);
        temporizador_->setInterval(1000);
    }
    // Labels attached earlier stay and count towards the limit: with 250 attached, 6 more fit,
    // while 7 are refused as a whole.
    if (data.size() != labels.size() || int(controls_.size()) + labels.size() > MaxLabels)
        return;
    for (qsizetype index = 0; index < labels.size(); ++index) {
        const QVariantList pair = data[index].toList();
        if (pair.size() < 2 || pair[0].isNull() || !pair[0].isValid())
            continue;
        controls_.push_back(GenerarInfoLabels(labels[index], pair[0].toString(), pair[1].toString(), handle));
    }
    AsignarEventosMouseControls();
}

void TKInfoAyuda::AsignarEventosMouseControls()
{
    for (const std::unique_ptr<TInfoAyudaControls> &record : controls_) {
        if (QLabel *label = record->ObjetoLabel) {
            // Without tracking, Qt sends mouse moves only while a button is down, and hovering
            // would light nothing.
            label->setMouseTracking(true);
            label->removeEventFilter(this);
            label->installEventFilter(this);
        }
    }
    if (temporizador_) {
        // This method runs for each batch of labels; without the disconnect, every batch would add
        // a connection and one tick would run RevisarTiempoMuestra several times.
        disconnect(temporizador_, nullptr, this, nullptr);
        connect(temporizador_, &QTimer::timeout, this, [this] { RevisarTiempoMuestra(); });
        temporizador_->start();
    }
    intervalo_ = 0;
    punteroCola_ = 0;
}

void TKInfoAyuda::CrearLlavesInformacion(const QString &names, const QString &fields, QLabel *label)
{
    QString result;
    QString restNames = names;
    QString restFields = fields;
    if (!restNames.isEmpty() && !restFields.isEmpty()) {
        // Each round takes one name and one field off the front: "A;B" with "X;Y" gives "A,X;"
        // here, and the remainder after the loop adds "B,Y;".
        while (restNames.contains(u';')) {
            const qsizetype nameEnd = restNames.indexOf(u';');
            const QString name = restNames.left(nameEnd);
            if (restFields.contains(u';')) {
                const qsizetype fieldEnd = restFields.indexOf(u';');
                result += name + u',' + restFields.left(fieldEnd) + u';';
                restFields.remove(0, fieldEnd + 1);
            }
            restNames.remove(0, nameEnd + 1);
        }
        if (!restNames.isEmpty() && !restFields.isEmpty())
            result += restNames + u',' + restFields + u';';
    }
    if (!result.isEmpty())
        llaves_.emplace_back(result, label);
}

QString TKInfoAyuda::BuscarLlave(const QLabel *label) const
{
    for (const auto &[key, owner] : llaves_) {
        if (owner == label)
            return key;
    }
    return {};
}

QString TKInfoAyuda::Filter(const QLabel *label) const
{
    TFieldControl *control = DescribedControl(label);
    const QString key = BuscarLlave(label);
    if (!key.isEmpty()) {
        TDataSet *dataSet = control && control->DataSource() ? control->DataSource()->DataSet() : nullptr;
        // A key rules out the fallback on the described field: without a dataset the filter is
        // empty.
        if (!dataSet)
            return {};
        QString filter;
        for (const QString &pair : key.split(u';', Qt::SkipEmptyParts)) {
            const QString name = pair.section(u',', 0, 0);
            const TField &field = dataSet->FieldByName(pair.section(u',', 1));
            filter += QStringLiteral(" AND ");
            const bool text = IsTextType(field.DataType());
            // For the pair "A,X", the text ab in X gives UPPER (A) = UPPER ('ab'), which matches
            // in either case, and the number 5 gives A = 5. A null field still adds a condition,
            // against '0' for text and 0 otherwise.
            if (!field.IsNull() && text)
                filter += QStringLiteral(" UPPER (") + name + QStringLiteral(") = ") + QStringLiteral(" UPPER (")
                          + QuotedLiteral(field.AsString()) + u')';
            else if (!field.IsNull())
                filter += name + QStringLiteral(" = ") + u' ' + field.AsString();
            else if (text)
                filter += name + QStringLiteral(" = ") + QStringLiteral("'0'");
            else
                // A null small integer is 0 like any other number.
                filter += name + QStringLiteral(" = ") + QStringLiteral("0");
        }
        return filter;
    }
    const TField *field = control ? control->Field() : nullptr;
    // Without a key the described field gives the single condition, under its own name, and a null
    // value gives no filter at all instead of a comparison with 0.
    if (!field || field->IsNull())
        return {};
    const QString value = IsTextType(field->DataType()) ? QuotedLiteral(field->AsString()) : field->AsString();
    return QStringLiteral("AND ") + field->FieldName() + QStringLiteral(" = ") + value;
}

void TKInfoAyuda::ClickLabels(QLabel *label)
{
    for (const std::unique_ptr<TInfoAyudaControls> &record : controls_) {
        if (record->ObjetoLabel != label)
            continue;
        const QString filter = Filter(label);
        const QString &path = record->Path;
        if (RecordLink::IsWebLink(path)) {
            RecordLink::OpenWebLink(path, filter, label->window());
        } else if (record->Parametros.isEmpty()) {
            // For "C:\app\prog.exe a b" the program is everything before the first space, and the
            // words are prog.exe, a and b, so a and b go to actprogserv with the program. A
            // missing word is passed as an empty text.
            const QString program = path.section(u' ', 0, 0);
            const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
            const QStringList words = path.mid(separator + 1).split(u' ', Qt::SkipEmptyParts);
            try {
                actprogserv(WideText(words.value(1)).Get(), WideText(words.value(2)).Get(), WideText(program).Get());
            } catch (const std::exception &) {
                // The program starts whether or not it could be brought up to date.
            }
            RecordLink::StartProgramLink(path, filter);
        } else {
            // A library: its entry "F" + its name is looked up, and the call it would take is prepared; nothing runs
            // code whose arguments nobody states.
            auto library = std::make_unique<SharedLibrary>();
            if (!library->Load(path))
                continue;
            // QFileInfo takes a backslash as a separator only on Windows, hence the replacement;
            // C:\lib\info.dll gives the entry Finfo.
            const QString entry = u'F' + QFileInfo(QString(path).replace(u'\\', u'/')).completeBaseName();
            if (library->Resolve<void()>(entry.toLatin1().constData()))
                preparedCall_ = entry + u' ' + record->Parametros + QStringLiteral(" \"") + filter + u'"';
            LoadedLibraries().push_back(std::move(library));
        }
    }
}

void TKInfoAyuda::Restore(TInfoAyudaControls &record)
{
    QLabel *label = record.ObjetoLabel;
    if (!label)
        return;
    label->setFont(record.Fuente);
    QPalette colours = label->palette();
    // The record keeps no colour, so a label gets black back whatever its text colour was before.
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
}

void TKInfoAyuda::MoverMouseLabel(QLabel *label)
{
    // The label lit before goes back first. When it is the same label, the lines below light it
    // again, so this has to come before them.
    if (punteroCola_ < controls_.size())
        Restore(*controls_[punteroCola_]);
    QFont lit = label->font();
    lit.setUnderline(true);
    label->setFont(lit);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(colours);
    // The flag allows one push however many moves arrive, so a single restore is enough.
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        cursorSet_ = true;
    }
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index]->ObjetoLabel == label) {
            // With MaxLabels at 256 the highest index is 255, the most a quint8 holds; a higher
            // limit needs a wider type.
            punteroCola_ = quint8(index);
            break;
        }
    }
    intervalo_ = 0;
}

void TKInfoAyuda::RevisarTiempoMuestra()
{
    // intervalo_ is 0 at every entry, so each tick passes this test: a lit label goes dark at the
    // next tick even if the pointer rests on it, and the next move lights it again.
    if (++intervalo_ >= 1) {
        ActualizarDefaultsLabels();
        if (cursorSet_) {
            QApplication::restoreOverrideCursor();
            cursorSet_ = false;
        }
        intervalo_ = 0;
    }
}

void TKInfoAyuda::ActualizarDefaultsLabels()
{
    for (const std::unique_ptr<TInfoAyudaControls> &record : controls_)
        Restore(*record);
}

bool TKInfoAyuda::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label) {
        if (event->type() == QEvent::MouseMove)
            Guarded([&] { MoverMouseLabel(label); });
        else if (event->type() == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                 && label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Guarded([&] { ClickLabels(label); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
