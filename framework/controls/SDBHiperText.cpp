#include "framework/controls/SDBHiperText.h"

#include "framework/controls/SClientDataSet.h"
#include "framework/controls/USSegur.h"
#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace tavrin {

SDBCustomHiperText::SDBCustomHiperText(QWidget *parent) : QLabel(parent)
{
    resize(65, 17);
    setTextFormat(Qt::PlainText);
}

void SDBCustomHiperText::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize)
        adjustSize();
}

void SDBCustomHiperText::paintEvent(QPaintEvent *event)
{
    if (isEnabled()) {
        QLabel::paintEvent(event);
        return;
    }
    // The text goes twice: in the highlight colour one pixel down and to the right, then in the shadow colour.
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0) | (buddy() ? Qt::TextShowMnemonic : 0);
    const QString caption = GetLabelText();
    painter.setPen(palette().color(QPalette::Active, QPalette::Light));
    painter.drawText(area.translated(1, 1), flags, caption);
    painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
    painter.drawText(area, flags, caption);
}

SDBHiperText::SDBHiperText(QWidget *parent) : SDBCustomHiperText(parent)
{
    setAlignment(Qt::AlignCenter);
    SetTransparent(true);
    resize(width(), 30);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

SDBHiperText::~SDBHiperText() = default;

void SDBHiperText::Refuse(const QString &message) const
{
    ShowMessageBox(message, MessageKind::Information, unsigned(MessageButton::Ok));
    throw Abort();
}

void SDBHiperText::RequireSet(bool set, const QString &property) const
{
    if (!set)
        Refuse(QStringLiteral("No se ha especificado la propiedad \"%1\".").arg(property));
}

bool SDBHiperText::FieldsExist(const QStringList &fields) const
{
    for (const QString &name : fields) {
        if (!dataSet_->FindField(name)) {
            ShowMessageBox(QStringLiteral("El campo \"%1\" no existe en el SDataSet.").arg(name),
                           MessageKind::Information, unsigned(MessageButton::Ok));
            return false;
        }
    }
    return true;
}

void SDBHiperText::SetSFields(const QStringList &fields)
{
    // The list is kept also when it is refused, so that it can be completed once the dataset is there; the link
    // checks it again before it opens anything.
    fields_ = fields;
    if (FormLoading::Active())
        return;
    if (!dataSet_) {
        ShowMessageBox(QStringLiteral("No se ha especificado la propiedad \"SDataSet\"."), MessageKind::Information,
                       unsigned(MessageButton::Ok));
        return;
    }
    if (!FieldsExist(fields))
        return;
    fieldsDes_ = fields;
}

void SDBHiperText::SetSFieldsDes(const QStringList &fields)
{
    fieldsDes_ = fields;
    if (!FormLoading::Active() && fieldsDes_.size() != fields_.size())
        ShowMessageBox(QStringLiteral("La cantidad de campos origen(SFields) debe ser igual a la cantidad de campos "
                                      "destino(SFieldsDes)."),
                       MessageKind::Warning, unsigned(MessageButton::Ok));
}

QString SDBHiperText::Filter() const
{
    const QStringList &names = fieldsDes_.isEmpty() ? fields_ : fieldsDes_;
    QStringList terms;
    for (qsizetype index = 0; index < fields_.size() && index < names.size(); ++index) {
        const TField &field = dataSet_->FieldByName(fields_[index]);
        const QString column = mainTable_ + u'.' + names[index];
        const FieldType type = field.DataType();
        if (IsTextType(type) || IsDateTimeType(type)) {
            QString value = field.AsString();
            terms.append(field.IsNull()
                             ? column + QStringLiteral("=' '")
                             : column + QStringLiteral("='") + value.replace(u'\'', QStringLiteral("''")) + u'\'');
        } else if (IsNumberType(type)) {
            terms.append(column + u'=' + (field.IsNull() ? QStringLiteral("0") : field.AsString()));
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

void SDBHiperText::Link()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (validarCampos_) {
        RequireSet(dataSet_, QStringLiteral("SDataSet"));
        for (const QString &name : std::as_const(fields_)) {
            if (!dataSet_->FindField(name))
                Refuse(QStringLiteral("El campo \"%1\" no existe en el SDataSet.").arg(name));
        }
    } else {
        RequireSet(remoteServer_, QStringLiteral("SRemoteServer"));
    }
    RequireSet(!linkProgram_.isEmpty(), QStringLiteral("SLinkProgram"));
    RequireSet(!webServer_.isEmpty(), QStringLiteral("SWebServer"));
    if (!fieldsDes_.isEmpty() && fieldsDes_.size() != fields_.size())
        Refuse(QStringLiteral("La cantidad de campos origen(SFields) debe ser igual a la cantidad de campos "
                              "destino(SFieldsDes)."));

    TRemoteServer *server = remoteServer_;
    if (validarCampos_) {
        const auto *screen = qobject_cast<SClientDataSet *>(dataSet_.data());
        if (!screen)
            Refuse(QStringLiteral("El SDataSet debe ser un SClientDataSet para ubicar su servidor."));
        server = screen->RemoteServer();
        RequireSet(server, QStringLiteral("SRemoteServer"));
    }
    QString name;
    QString url;
    QString clid;
    {
        SClientDataSet programs(nullptr, DataSetEdition::Library());
        programs.setObjectName(QStringLiteral("CdsPrograma"));
        programs.SetRemoteServer(server);
        programs.SetProviderName(QStringLiteral("PrGeneral"));
        programs.SetCommandText(
            QStringLiteral("SELECT PRO_NOMB, PRO_DURL, PRO_CLID FROM GN_PROGR WHERE PRO_CODI = :PRO_CODI"));
        programs.ParamByName(QStringLiteral("PRO_CODI")).SetAsString(linkProgram_);
        programs.Open();
        if (programs.IsEmpty())
            Refuse(QStringLiteral("El programa \"%1\" no existe.").arg(linkProgram_));
        name = programs.FieldByName(QStringLiteral("PRO_NOMB")).AsString();
        url = programs.FieldByName(QStringLiteral("PRO_DURL")).AsString();
        clid = programs.FieldByName(QStringLiteral("PRO_CLID")).AsString();
        if (url.isEmpty())
            Refuse(QStringLiteral("La URL del programa \"%1\" esta vacía.").arg(linkProgram_));
        if (clid.isEmpty())
            Refuse(QStringLiteral("El CLID del programa \"%1\" esta vacío.").arg(linkProgram_));
    }
    const QString filter = dataSet_ ? Filter() : QString();
    const QString address = u'"' + QStringLiteral("http://") + webServer_
                            + QStringLiteral("/nolvocgi/sgngener.dll/opcion1?") + linkProgram_ + u'&' + clid + u'&'
                            + url + u'&' + name + u'&' + parametros_ + u'&' + filter + u'"';
    USSegur::EjecutarUrl(address, browser_, nullptr);
}

void SDBHiperText::SetHot(bool hot)
{
    if (hot == hot_)
        return;
    hot_ = hot;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hot ? hotColor_ : QApplication::palette().color(QPalette::WindowText));
    setPalette(colours);
    QFont look = font();
    look.setUnderline(hot);
    setFont(look);
}

void SDBHiperText::mousePressEvent(QMouseEvent *event)
{
    SDBCustomHiperText::mousePressEvent(event);
    Guarded([this] { Link(); });
}

void SDBHiperText::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    SetHot(at.x() > 0 && at.x() < width() && at.y() > 0 && at.y() < height());
    SDBCustomHiperText::mouseMoveEvent(event);
}

void SDBHiperText::leaveEvent(QEvent *event)
{
    SetHot(false);
    SDBCustomHiperText::leaveEvent(event);
}

} // namespace tavrin
