#pragma once

#include "companions/mordrel/KLngDefi.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Event.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <map>
#include <vector>

class QTabWidget;

namespace tavrin {

class TRemoteServer;

/// One parameter of a dataset: its value and the variant type code of its data type (256 text, 2 small integer,
/// 3 integer, 11 Boolean, 5 floating point, 7 date and time, 12 anything else).
struct TKParams {
    QVariant VAL_PARA;
    int TIP_DATO = 12;
};
using TKParamsDictionary = std::map<QString, TKParams>;

/// The error of the client base form's own checks.
class TAVRIN_API TavrinException : public Error {
public:
    using Error::Error;
};

/// Objects that the ancestors make at run time; the list owns them and destroys them, last first.
class TAVRIN_API TKListComponents {
public:
    TKListComponents() = default;
    ~TKListComponents();
    Q_DISABLE_COPY_MOVE(TKListComponents)

    /// Takes the object; answers its index.
    qsizetype Add(QObject *component);
    /// The first object whose name, trimmed, matches without regard to case; null when none.
    [[nodiscard]] QObject *ItemByName(const QString &name) const;
    template <typename Class>
    [[nodiscard]] bool ItemIs(const QString &name) const
    {
        return qobject_cast<Class *>(ItemByName(name)) != nullptr;
    }
    [[nodiscard]] qsizetype Count() const { return qsizetype(items_.size()); }

private:
    std::vector<QPointer<QObject>> items_;
};

/// A detail dataset that a screen exports with its main one.
struct TAVRIN_API TKDatasetToExportItem {
    QString Titulo;
    /// The dataset's statement, trimmed, when it was listed.
    QString SQLInicial;
    QPointer<SClientDataSet> DataSet;
    std::function<void(SClientDataSet &)> OnBeforeExport;
};

class TAVRIN_API TKDatasetToExportList {
public:
    /// A dataset that is listed already stays as it was.
    void Add(SClientDataSet *dataSet, const QString &titulo, std::function<void(SClientDataSet &)> onBeforeExport);
    void Remove(const SClientDataSet *dataSet);
    [[nodiscard]] qsizetype IndexOf(const SClientDataSet *dataSet) const;
    /// The given titles that are not blank, trimmed, then the listed ones.
    [[nodiscard]] QStringList Titulos(const QStringList &first) const;
    [[nodiscard]] const std::vector<TKDatasetToExportItem> &Items() const { return items_; }

private:
    std::vector<TKDatasetToExportItem> items_;
};

/// The detail datasets to export of the process; made by the first `ExportarConDetalle_Agregar`.
TAVRIN_API extern std::unique_ptr<TKDatasetToExportList> gExportarConDetalle;

/// The base of the report form and of the screens built on the newer components: server functions, the language
/// of the company or the user, translation, and small helpers.
class TAVRIN_API TFrmCliAncestro : public QMainWindow {
    Q_OBJECT

public:
    explicit TFrmCliAncestro(QWidget *parent = nullptr);
    ~TFrmCliAncestro() override;

    /// Runs a server function through `Generic`: the request is the name followed by the input's items; the reply's
    /// first item is the error text, the rest the output. A failure of the call answers 1 and says which function.
    static int ExecRemoteFunctionTS(TRemoteServer &connection, const QString &FunctionName, const QVariant &pDataIn,
                                    QVariant &pDataOut, QString &pStError);

    /// The language of the company, from GN_EMPRE; then `AsignarIdioma`. Nothing happens without a dataset.
    void InicLanguage(SClientDataSet *pCdsTemporal, qint16 gSmCodEmpr, const QString &gStNombProg);
    /// The language of the user, from GN_USUAR.
    void InicLanguage(SClientDataSet *pCdsTemporal, const QString &gStCodiUsua, const QString &gStNombProg);
    /// Loads the program's texts in that language from the translation service named in GN_WEBSE into
    /// the language components. The service's failures leave the components as they were; a language of 0 or less
    /// puts the design's texts back. Errors reading GN_WEBSE reach the caller.
    void AsignarIdioma(SClientDataSet *pCdsTemporal, int LangId, const QString &ProgramId);
    /// Puts the loaded language on a form or a data module.
    void Traducir(QObject &target) const;

    /// The run-time component list; the report form makes it.
    [[nodiscard]] TKListComponents *RuntimeComponents() const { return gRntmComps_.get(); }

    static void ExportarConDetalle_Agregar(SClientDataSet *aDataSet, const QString &aTitulo,
                                           std::function<void(SClientDataSet &)> aOnBeforeExport = {});
    static void ExportarConDetalle_Eliminar(const SClientDataSet *aDataSet);

    /// The symbol of the company's currency; empty when the company has none.
    [[nodiscard]] static QString ObtenerSimboloMoneda(SClientDataSet &pCdsTemporal, qint16 gSmCodEmpr);
    /// Raises when the dataset has changes that were neither posted nor cancelled.
    static void ValidarDtsState(const TDataSet &pDtsValidar);
    /// The text between two markers; "[BOF]" and "[EOF]" stand for the text's ends. A marker that is not there
    /// gives an empty text.
    [[nodiscard]] static QString CopyFromTo(const QString &text, const QString &startMarker, const QString &endMarker,
                                            bool IncludeAB);
    /// The element at that index of an array when it holds a value, else the default when that holds one, else Null.
    [[nodiscard]] static QVariant ValOfVarArray(const QVariant &Value, int ValIndex, const QVariant &DefaultValue = {});

    /// "Librerías Vinculadas".
    void verDlgDependInfo();

    /// A small dialog of radio items; answers the index chosen with "Aceptar", -1 when cancelled or none is chosen.
    /// `index` is selected first when it names an option.
    int InputOptionSelect(const QString &caption, const QStringList &options, int index,
                          const QString &groupCaption = {});
    /// The dataset's parameters by name, a later one of the same name replacing the earlier; null without any.
    static void ObtenerDiccParams(const TDataSet &pDataset, std::unique_ptr<TKParamsDictionary> &pDiccParams);
    /// Enables or disables the control and everything in it; a control with a "Color" property takes the colour of
    /// its state, unless that colour is invalid.
    static void PropagateEnable(QWidget *pControl, bool Value, const QColor &aClEnabled = {},
                                const QColor &aClDisabled = {});
    static void PropagateEnable(const std::vector<QWidget *> &controls, bool Value, const QColor &aClEnabled = {},
                                const QColor &aClDisabled = {});
    /// Makes the page at that index current (when there is one), hides every tab when asked, then shows or hides
    /// the current one's tab.
    static void SetPageControlTab(QTabWidget *aPageControl, int aPageIndex, bool ActivePageTabVisible, bool HideTabs);
    /// Centres the control in its parent, also vertically when asked.
    static void CenterControl(QWidget *aControl, const QWidget *aParent, bool doVertical);

protected:
    std::unique_ptr<TKListComponents> gRntmComps_;

private:
    [[nodiscard]] TKLngDefi *RuntimeLanguage() const;
};

} // namespace tavrin
