#pragma once

#include "platform/core/Export.h"
#include "platform/data/DataSet.h"
#include "platform/data/Provider.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace tavrin {

class TDataSet;
class TRemoteServer;

/// A label drawn and sized like any other, whose text is what `GetLabelText` answers.
class TAVRIN_API SDBCustomHiperText : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit SDBCustomHiperText(QWidget *parent = nullptr);

    [[nodiscard]] virtual QString GetLabelText() const { return text(); }
    [[nodiscard]] bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool autoSize);
    [[nodiscard]] bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }
    /// The control that an accelerator of the caption gives the focus to.
    void SetFocusControl(QWidget *control) { setBuddy(control); }

protected:
    /// A disabled caption is drawn engraved, as the desktop's labels draw theirs.
    void paintEvent(QPaintEvent *event) override;

private:
    bool autoSize_ = true;
};

/// A label that looks and acts like a web link: a click looks up a web program in the framework's programs and opens
/// the framework's web gateway in the browser, with the key values of the dataset's current row as its filter.
class TAVRIN_API SDBHiperText : public SDBCustomHiperText {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *SDataSet READ SDataSet WRITE SetSDataSet)
    Q_PROPERTY(QStringList SFields READ SFields WRITE SetSFields)
    Q_PROPERTY(QStringList SFieldsDes READ SFieldsDes WRITE SetSFieldsDes)
    Q_PROPERTY(QString SParametros READ SParametros WRITE SetSParametros)
    Q_PROPERTY(QString SMainTable READ SMainTable WRITE SetSMainTable)
    Q_PROPERTY(QString SWebServer READ SWebServer WRITE SetSWebServer)
    Q_PROPERTY(QColor SHotColor READ SHotColor WRITE SetSHotColor)
    Q_PROPERTY(QString SLinkProgram READ SLinkProgram WRITE SetSLinkProgram)
    Q_PROPERTY(bool SValidarCampos READ SValidarCampos WRITE SetSValidarCampos)
    Q_PROPERTY(tavrin::TRemoteServer *SRemoteServer READ SRemoteServer WRITE SetSRemoteServer)
    Q_PROPERTY(QString SBrowser READ SBrowser WRITE SetSBrowser)

public:
    explicit SDBHiperText(QWidget *parent = nullptr);
    ~SDBHiperText() override;

    [[nodiscard]] TDataSet *SDataSet() const { return dataSet_; }
    void SetSDataSet(TDataSet *dataSet) { dataSet_ = dataSet; }
    [[nodiscard]] const QStringList &SFields() const { return fields_; }
    /// Each name must be a field of `SDataSet`: the user is told which one is not. The list is kept either way; only
    /// an accepted one also becomes the names under which the values are sent.
    void SetSFields(const QStringList &fields);
    [[nodiscard]] const QStringList &SFieldsDes() const { return fieldsDes_; }
    /// A count that differs from that of `SFields` is warned about.
    void SetSFieldsDes(const QStringList &fields);
    [[nodiscard]] const QString &SParametros() const { return parametros_; }
    void SetSParametros(const QString &parameters) { parametros_ = parameters; }
    [[nodiscard]] const QString &SMainTable() const { return mainTable_; }
    void SetSMainTable(const QString &table) { mainTable_ = table; }
    /// The host, and port if any, of the web gateway.
    [[nodiscard]] const QString &SWebServer() const { return webServer_; }
    void SetSWebServer(const QString &server) { webServer_ = server; }
    [[nodiscard]] const QColor &SHotColor() const { return hotColor_; }
    void SetSHotColor(const QColor &color) { hotColor_ = color; }
    [[nodiscard]] const QString &SLinkProgram() const { return linkProgram_; }
    void SetSLinkProgram(const QString &program) { linkProgram_ = program; }
    /// True: the fields are checked against `SDataSet`, whose server is used; false: `SRemoteServer` is used.
    [[nodiscard]] bool SValidarCampos() const { return validarCampos_; }
    void SetSValidarCampos(bool validate) { validarCampos_ = validate; }
    [[nodiscard]] TRemoteServer *SRemoteServer() const { return remoteServer_; }
    void SetSRemoteServer(TRemoteServer *server) { remoteServer_ = server; }
    [[nodiscard]] const QString &SBrowser() const { return browser_; }
    void SetSBrowser(const QString &browser) { browser_ = browser; }

    /// The filter of the current row, as the link sends it.
    [[nodiscard]] QString Filter() const;
    /// What a click does: looks the program up and opens the gateway. Problems are told to the user.
    void Link();
    /// Whether the pointer is over the label, which then shows in the hot colour, underlined.
    [[nodiscard]] bool Hot() const { return hot_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetHot(bool hot);
    /// Tells the user and ends the click without a word more.
    [[noreturn]] void Refuse(const QString &message) const;
    void RequireSet(bool set, const QString &property) const;
    [[nodiscard]] bool FieldsExist(const QStringList &fields) const;

    QPointer<TDataSet> dataSet_;
    QStringList fields_;
    QStringList fieldsDes_;
    QString parametros_ = QStringLiteral(".");
    QString mainTable_;
    QString webServer_;
    QColor hotColor_ = QColor(0, 0, 255);
    QString linkProgram_;
    bool validarCampos_ = true;
    QPointer<TRemoteServer> remoteServer_;
    QString browser_;
    bool hot_ = false;
};

} // namespace tavrin
