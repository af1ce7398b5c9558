/*
 * Checks what the form designer offers and what a stored form turns into. The palettes are
 * compared entry by entry with the built plug-ins, whose widgets are then created and edited
 * through the designer's extension interfaces; the form reader builds the same classes from XML.
 * Visual controls appear as themselves, while other components stand behind an icon that passes
 * name and properties on. Whether the process counts as designing is one shared switch, and
 * loading a plug-in turns it on, so tests that depend on it set it first. Dialogs are answered by
 * an ExpectDialog that is set up before the call that opens them.
 */
#include "components/attachments/AdjButton.h"
#include "components/design/ComponentPalette.h"
#include "components/design/OutsidePacks.h"
#include "components/grid/TavrinDBgrid.h"
#include "components/instance/PBJustOne.h"
#include "components/lists/KsCodigos.h"
#include "documents/office/ScExcelExport.h"
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBEdit.h"
#include "framework/design/DataPalette.h"
#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/design/ComponentIcon.h"
#include "platform/design/FormReader.h"
#include "platform/design/designer/PropertyEditors.h"
#include "platform/desktop/TaskWindow.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Read by the leak sanitizer, when the tests are built with it: the font library keeps a few allocations to the end
// of the process, which the single-instance guard's own exit then reports; leaks through our code are still found.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak sanitizer looks up
extern "C" [[gnu::visibility("default"), gnu::used]] const char *__lsan_default_suppressions()
{
    // Each line of this text is a rule, a kind and a pattern; a leak is dropped when the pattern
    // matches a function, source file or library in its allocation stack.
    return "leak:libfontconfig.so\n";
}

namespace tavrin {
namespace {

// Joins page and class as "DFS/TdfsGrabBar", so that one comparison covers both as well as the
// order of the entries.
QStringList Listed(const Palette &palette)
{
    QStringList out;
    for (const PaletteEntry &entry : palette)
        out << entry.page + u'/' + entry.className;
    return out;
}

// Keeps the palette's own order, which is the order the tests below insist on.
QStringList OnPage(const Palette &palette, const QString &page)
{
    QStringList out;
    for (const PaletteEntry &entry : palette) {
        if (entry.page == page)
            out << entry.className;
    }
    return out;
}

// The classes of the older edition's main page in display order. The newer edition's list is
// derived from it, so a class added here is expected in both.
const QStringList components = {
    "TKsAnalExpr",  "TKsDivPol",    "TDrawCalendar", "TKDrawCalendarNew", "TscExcelExport", "TTavrinDBgrid",
    "TAdjButton",   "TKsCmbCodigo", "TKDatasetLog",  "TDBCmbCodigoBox",   "TKSDBTree",      "TKEmplindi",
    "TKInfoAyuda",  "TKLogCampo",   "TKNavegador",   "TKSDBQbe",          "TREditTavrin",   "TKsFecha",
    "TKsHora",      "TKNivel",      "THLLabel",      "TKPField",          "TKPQuery",       "TMultiProceso",
    "TKNotas",      "TMathParser",  "TPBJustOne",    "TxpButton",         "TxpCheckBox",    "TAdjPakac",
    "TKsListCodigo"};

TEST(Palette, EachEditionHasItsPagesInOrder)
{
    EXPECT_EQ(PageOrder(DataAccessPalette()), QStringList{"Nolvo Data Access"});
    EXPECT_EQ(OnPage(DataAccessPalette(), "Nolvo Data Access"),
              (QStringList{"SDatabase", "SDCOMConnection", "SProvider", "SQuery"}));

    const Palette older = ComponentPalette();
    EXPECT_EQ(PageOrder(older), (QStringList{"Tavrin SV", "DFS", "MAPI", "PCheck", "Tavrin SV 2"}));
    EXPECT_EQ(OnPage(older, "Tavrin SV"), components);
    // Skips the main page's classes; this relies on that page standing first in the palette.
    EXPECT_EQ(Listed(older).mid(components.size()),
              (QStringList{"DFS/TdfsGrabBar", "MAPI/TMapiControl", "PCheck/TPCheck", "Tavrin SV 2/TXPMenu"}));

    const Palette newer = NewerComponentPalette();
    EXPECT_EQ(PageOrder(newer), (QStringList{"Tavrin SV Data Connection", "Tavrin SV Data Controls", "Tavrin SV",
                                             "Tavrin SV FrxDBComponents", "DFS", "MAPI", "PCheck", "Tavrin SV 2"}));
    EXPECT_EQ(OnPage(newer, "Tavrin SV Data Connection"),
              (QStringList{"SDatabase", "SQuery", "SProvider", "SDCOMConnection", "SClientDataSet", "SDataSource"}));
    // The newer page is the older one with four changes: the query control moves to the front,
    // which takes a removal and a prepend, the Access export goes right after the Excel one, and
    // one class is added at the end. The insert position is looked up after the move, since the
    // move shifts the positions.
    QStringList expected = components;
    expected.removeOne("TKSDBQbe");
    expected.prepend("TKSDBQbe");
    expected.insert(expected.indexOf("TscExcelExport") + 1, "TKAccessExport");
    expected.append("TKLngDefi");
    EXPECT_EQ(OnPage(newer, "Tavrin SV"), expected);
    EXPECT_EQ(OnPage(newer, "Tavrin SV FrxDBComponents"), QStringList{"TDwFrxDBComponents"});
}

/// Loads one of the built plug-ins as the designer does.
QList<QDesignerCustomWidgetInterface *> PluginWidgets(const char *name, QPluginLoader &loader)
{
    // The folder comes from the build as a string literal, so "Corlith" gives that folder followed
    // by /libCorlith.so.
    loader.setFileName(QStringLiteral(TAVRIN_DESIGNER_PLUGINS "/lib%1.so").arg(QString::fromLatin1(name)));
    // instance() loads the library and returns null when that fails; the cast then gives null too,
    // and the loader's error text explains why.
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
    EXPECT_NE(collection, nullptr) << name << ": " << loader.errorString().toStdString();
    // A failed load gives an empty list and not a null access, so callers have to check the size
    // or the widget they look for.
    return collection ? collection->customWidgets() : QList<QDesignerCustomWidgetInterface *>();
}

TEST(Palette, PluginsOfferEveryEntryAndMakeWhatTheyName)
{
    const struct {
        const char *plugin;
        Palette palette;
    } cases[] = {
        {"Dunmerel", DataAccessPalette()}, {"Bravenel", ComponentPalette()}, {"Corlith", NewerComponentPalette()}};
    for (const auto &[plugin, palette] : cases) {
        QPluginLoader loader;
        const auto widgets = PluginWidgets(plugin, loader);
        // Stops the test on a different size, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(widgets.size(), qsizetype(palette.size())) << plugin;
        EXPECT_TRUE(IsDesignTime()) << "a loaded plug-in makes this a design process";
        QWidget form;
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            QDesignerCustomWidgetInterface &widget = *widgets[i];
            EXPECT_EQ(widget.group(), palette[i].page) << plugin;
            // The widget box takes the palette picture only from an icon that holds a drawn size, one for all.
            EXPECT_EQ(widget.icon().availableSizes(), QList<QSize>{QSize(22, 22)}) << widget.name().toStdString();
            EXPECT_THAT(widget.domXml().toStdString(), testing::HasSubstr(palette[i].className.toStdString()));
            // The designer stores a widget under its class name: the one it reports must be the one listed.
            QWidget *made = widget.createWidget(&form);
            ASSERT_NE(made, nullptr) << widget.name().toStdString();
            EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), widget.name());
            // A component that is not a control is represented by an icon, and the palette must
            // mark it as not visual; whatever is not an icon must be marked visual.
            if (auto *icon = qobject_cast<ComponentIcon *>(made)) {
                EXPECT_FALSE(palette[i].visual);
                EXPECT_EQ(icon->ClassName(), palette[i].className);
                // The form is never shown, so isVisible() would be false in any case; isHidden()
                // tells whether the icon itself was hidden.
                EXPECT_FALSE(icon->isHidden()) << "an icon shows itself in the designer";
            } else {
                EXPECT_TRUE(palette[i].visual) << widget.name().toStdString();
            }
        }
    }
}

/// The form designer as far as the plug-ins' extensions see it.
class DesignerCore : public QDesignerFormEditorInterface {
public:
    // An extension manager has to be in place before the plug-in's widgets are initialised, as
    // their extensions are looked up through it.
    DesignerCore() { setExtensionManager(new QExtensionManager(this)); }
};

/// The newer palette's plug-in, loaded and initialised once, as a designer process does.
struct LoadedDesigner {
    QPluginLoader loader;
    QList<QDesignerCustomWidgetInterface *> widgets;
    DesignerCore core;
};

LoadedDesigner &Designer()
{
    // Kept for the whole process: the plug-in answers for the core it was first given.
    static LoadedDesigner *const designer = [] {
        // The object is made on the first call and never deleted, so the tests share one core and
        // no destructor runs for it when the process ends.
        auto *loaded = new LoadedDesigner;
        loaded->widgets = PluginWidgets("Corlith", loaded->loader);
        // Initialising hands the plug-in the core, and with it the manager that qt_extension is
        // asked through later. All widgets get the same core.
        for (QDesignerCustomWidgetInterface *widget : loaded->widgets)
            widget->initialize(&loaded->core);
        return loaded;
    }();
    return *designer;
}

QDesignerCustomWidgetInterface *Offered(const QList<QDesignerCustomWidgetInterface *> &widgets, const char *name)
{
    for (QDesignerCustomWidgetInterface *widget : widgets) {
        // The reported name carries its namespace, as in tavrin::TAdjPakac, so the end of the name
        // is compared. The first match wins.
        if (widget->name().endsWith(QString::fromLatin1(name)))
            return widget;
    }
    // The failure is recorded here, but the test runs on with a null pointer, so callers have to
    // assert on the result before using it.
    ADD_FAILURE() << "the plug-in offers no " << name;
    return nullptr;
}

TEST(Palette, TheDesignerEditsAComponentsPropertiesAndChoosesTheDocumentButtonsFields)
{
    const auto &widgets = Designer().widgets;
    QExtensionManager *manager = Designer().core.extensionManager();
    QWidget form;

    // A component icon shows the component's stored properties, and editing them changes the component; links to
    // other objects are left to the screen.
    QDesignerCustomWidgetInterface *log = Offered(widgets, "TKDatasetLog");
    ASSERT_NE(log, nullptr);
    auto *icon = qobject_cast<ComponentIcon *>(log->createWidget(&form));
    ASSERT_NE(icon, nullptr);
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(manager, icon);
    ASSERT_NE(sheet, nullptr);
    const int closeTime = sheet->indexOf("CloseTime");
    ASSERT_GE(closeTime, 0);
    // The link to a data set is absent from the sheet, which indexOf reports as a negative number.
    EXPECT_LT(sheet->indexOf("DataSet"), 0);
    sheet->setProperty(closeTime, 5000);
    // The value is read from the component and then from the sheet, to show that the icon keeps no
    // copy that could drift apart from it.
    EXPECT_EQ(icon->Component()->property("CloseTime").toInt(), 5000);
    EXPECT_EQ(sheet->property(closeTime).toInt(), 5000);

    // The documents button chooses its two field names from those on the form.
    auto *edit = new SDBEdit(&form);
    // Gives the form one field name that the chooser can offer.
    edit->SetDataField("SEC_REGI");
    QDesignerCustomWidgetInterface *pakac = Offered(widgets, "TAdjPakac");
    ASSERT_NE(pakac, nullptr);
    auto *button = qobject_cast<TAdjPakac *>(pakac->createWidget(&form));
    ASSERT_NE(button, nullptr);
    auto *menu = qt_extension<QDesignerTaskMenuExtension *>(manager, button);
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> actions = menu->taskActions();
    // The count is asserted first because the actions are then reached by index.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Elegir el campo de CampoCodEmpl...");
    EXPECT_EQ(actions[1]->text(), "Elegir el campo de CampoSecRegistro...");
    {
        // The inner block ends the expectation before the next dialog is expected.
        ExpectDialog pick([](QWidget &dialog) {
            auto *names = dialog.findChild<QComboBox *>("Campos");
            ASSERT_NE(names, nullptr);
            names->setCurrentIndex(names->findText("SEC_REGI"));
            Press(dialog, "Aceptar");
        });
        // trigger() returns only after the dialog is closed, so the button's field can be read
        // straight away.
        actions[1]->trigger();
    }
    EXPECT_EQ(button->CampoSecRegistro, "SEC_REGI");
    {
        ExpectDialog cancel("Cancelar");
        actions[1]->trigger();
    }
    EXPECT_EQ(button->CampoSecRegistro, "SEC_REGI") << "cancelling keeps the value";
    EXPECT_EQ(button->CampoCodEmpl, "");

    // Cancelling the spreadsheet's file dialog leaves its file name as it was.
    QDesignerCustomWidgetInterface *excel = Offered(widgets, "TscExcelExport");
    ASSERT_NE(excel, nullptr);
    auto *exportIcon = qobject_cast<ComponentIcon *>(excel->createWidget(&form));
    ASSERT_NE(exportIcon, nullptr);
    exportIcon->Component()->setProperty("FileName", "nomina.xlsx");
    auto *fileMenu = qt_extension<QDesignerTaskMenuExtension *>(manager, exportIcon);
    ASSERT_NE(fileMenu, nullptr);
    ASSERT_EQ(fileMenu->taskActions().size(), 1);
    {
        ExpectDialog cancel("Cancelar");
        // The file name was set beforehand, so an emptied or replaced name would show that
        // cancelling had been taken for a choice.
        fileMenu->preferredEditAction()->trigger();
    }
    EXPECT_EQ(exportIcon->Component()->property("FileName").toString(), "nomina.xlsx");
}

TEST(Palette, AValueThatAComponentRefusesInTheDesignerIsReportedAndTheDesignerGoesOn)
{
    QWidget form;
    QDesignerCustomWidgetInterface *dataSet = Offered(Designer().widgets, "SClientDataSet");
    ASSERT_NE(dataSet, nullptr);
    QWidget *icon = dataSet->createWidget(&form);
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(Designer().core.extensionManager(), icon);
    ASSERT_NE(sheet, nullptr);

    // A blank main table offers to read it from the server's statement, which a form being designed cannot reach.
    QString reported;
    // The handler writes to a local variable, so the previous one has to be back in place before
    // this test ends.
    const ErrorHandler previous = SetErrorHandler([&](const std::exception &error) { reported = MessageOf(error); });
    {
        // Answering yes is what leads to the failing read; the dialog has to be expected before
        // the property is set.
        ExpectDialog ask([](QWidget &box) {
            EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Desea actualizar la Tabla Principal?"));
            Press(box, "Sí");
        });
        // The component's error has to end up in the handler. If it left setProperty as an
        // exception, the test would fail here.
        sheet->setProperty(sheet->indexOf("SMainTable"), QString());
    }
    SetErrorHandler(previous);
    EXPECT_FALSE(reported.isEmpty());
}

TEST(ComponentIcon, HidesAtRunTimeAndCarriesItsComponentsNameAndProperties)
{
    // Earlier tests in the same process may have loaded a plug-in, which leaves design time on.
    SetDesignTime(false);
    QWidget form;
    const Palette palette = NewerComponentPalette();
    const PaletteEntry *entry = FindEntry(palette, u"SClientDataSet");
    ASSERT_NE(entry, nullptr);
    QWidget *icon = entry->create(&form);
    form.show();
    EXPECT_FALSE(icon->isVisible());
    icon->setObjectName("CdsEmpleados");
    // The search goes by the name given to the icon, yet finds the component, so a screen can look
    // its data sets up by their stored names.
    auto *dataSet = form.findChild<SClientDataSet *>("CdsEmpleados");
    ASSERT_NE(dataSet, nullptr);
    // A stored form sets the properties on the icon; the component takes them, the icon keeps none.
    icon->setProperty("SMainTable", "BI_EMPLE");
    EXPECT_EQ(dataSet->SMainTable(), "BI_EMPLE");
    // Qt would normally keep an undeclared property on the object it was set on; an invalid value
    // shows that the icon handed it over.
    EXPECT_FALSE(icon->property("SMainTable").isValid());
}

// A form as the designer stores it, with each kind of class the reader has to make: plain Qt
// labels, controls under tavrin::, one of them with string lists, and a component under
// tavrin::icon::. The tests find the objects by the names given here.
const char *const storedForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Vista</class>
 <widget class="QWidget" name="Vista">
  <layout class="QFormLayout" name="formulario">
   <item row="0" column="0"><widget class="QLabel" name="lblNombre"><property name="text"><string>Nombres:</string></property></widget></item>
   <item row="0" column="1"><widget class="tavrin::SDBEdit" name="NOM_EMPL"><property name="DataField"><string>NOM_EMPL</string></property></widget></item>
   <item row="1" column="1"><widget class="tavrin::TDBCmbCodigoBox" name="SEX_EMPL">
     <property name="Items"><stringlist><string>Femenino</string><string>Masculino</string></stringlist></property>
     <property name="Codigos"><stringlist><string>F</string><string>M</string></stringlist></property>
   </widget></item>
  </layout>
  <widget class="tavrin::TAdjPakac" name="AdjPakac1"><property name="CampoCodEmpl"><string>COD_EMPL</string></property></widget>
  <widget class="tavrin::icon::SClientDataSet" name="CdsEmpleados"><property name="SMainTable"><string>BI_EMPLE</string></property></widget>
 </widget>
</ui>
)";

TEST(FormReader, BuildsPaletteClassesWithTheirStoredProperties)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("vista.ui");
    {
        // The block closes the file, which writes out what is still buffered, before the reader
        // opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(storedForm);
    }
    QWidget target;
    FormReader reader(FormPalette());
    QWidget *form = reader.ReadInto(path, target);
    ASSERT_NE(form, nullptr);
    // The form that was read becomes a child of the target, so the target owns it and finds its
    // controls.
    EXPECT_EQ(form->parentWidget(), &target);
    auto *name = target.findChild<SDBEdit *>("NOM_EMPL");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->DataField(), "NOM_EMPL");
    auto *sex = target.findChild<TDBCmbCodigoBox *>("SEX_EMPL");
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(sex->Codigos(), (QStringList{"F", "M"}));
    EXPECT_EQ(sex->Items(), (QStringList{"Femenino", "Masculino"}));
    // The XML names the icon class, but what is found under that name is the data set with its
    // property already passed on.
    auto *dataSet = target.findChild<SClientDataSet *>("CdsEmpleados");
    ASSERT_NE(dataSet, nullptr);
    EXPECT_EQ(dataSet->SMainTable(), "BI_EMPLE");
    auto *documents = target.findChild<TAdjPakac *>("AdjPakac1");
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->CampoCodEmpl, "COD_EMPL");
}

TEST(FormReader, LinksOnlyTheControlsThatHaveNoSourceYet)
{
    QWidget form;
    TDataSource screens, own;
    auto *unset = new SDBEdit(&form);
    auto *linked = new SDBEdit(&form);
    // This control has its own source before the linking starts and must come out with the same
    // one.
    linked->SetDataSource(&own);
    // The trailing underscore is needed because export is a C++ keyword.
    auto *export_ = new TscExcelExport(&form);
    // Walks the form and fills the named property only where it is still empty.
    LinkUnset(form, "DataSource", &screens);
    EXPECT_EQ(unset->DataSource(), &screens);
    EXPECT_EQ(linked->DataSource(), &own);
    // A property of another kind of object is left alone.
    LinkUnset(form, "Dataset", &screens);
    EXPECT_EQ(export_->Dataset(), nullptr);
}

TEST(FormReader, RefusesAMissingOrBrokenFormWithAMessage)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath("roto.ui");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The XML breaks off inside a tag, so the file opens but cannot be parsed.
        file.write("<ui version=\"4.0\"><widget");
    }
    // The first path does not exist and the second does not parse; both have to end in the same
    // error type.
    for (const QString &path : {folder.filePath("no-existe.ui"), broken}) {
        QWidget target;
        FormReader reader(FormPalette());
        // Caught by hand and not with EXPECT_THROW, because the message is checked as well. The
        // failure line is reached only if nothing was thrown.
        try {
            (void)reader.ReadInto(path, target);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const FileError &error) {
            EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr("formulario"));
        }
    }
}

TEST(FieldNameEditor, OffersTheFormsFieldsAndKeepsTheValueOnCancel)
{
    SetDesignTime(true);
    QWidget form;
    const Palette palette = NewerComponentPalette();
    const PaletteEntry *entry = FindEntry(palette, u"SClientDataSet");
    QWidget *icon = entry->create(&form);
    auto *dataSet = qobject_cast<SClientDataSet *>(qobject_cast<ComponentIcon *>(icon)->Component());
    // The names are added out of order, and one more comes from the edit below. The list expected
    // after that is sorted and draws on both sources.
    dataSet->AddField("NOM_EMPL", FieldType::String);
    dataSet->AddField("COD_EMPL", FieldType::Integer);
    auto *edit = new SDBEdit(&form);
    edit->SetDataField("APE_EMPL");
    EXPECT_EQ(FieldNamesOnForm(form), (QStringList{"APE_EMPL", "COD_EMPL", "NOM_EMPL"}));

    {
        ExpectDialog cancel("Cancelar");
        // Cancelling gives no value at all, which a caller can tell apart from an empty field
        // name.
        EXPECT_EQ(ChooseFieldName(&form, FieldNamesOnForm(form), "APE_EMPL"), std::nullopt);
    }
    ExpectDialog pick([](QWidget &dialog) {
        Screenshot(dialog, "designer-field-name");
        auto *names = dialog.findChild<QComboBox *>("Campos");
        ASSERT_NE(names, nullptr);
        // The list opens on the current value, so accepting without a change would keep it.
        EXPECT_EQ(names->currentText(), "APE_EMPL");
        names->setCurrentIndex(names->findText("COD_EMPL"));
        Press(dialog, "Aceptar");
    });
    EXPECT_EQ(ChooseFieldName(&form, FieldNamesOnForm(form), "APE_EMPL"), QString("COD_EMPL"));
}

TEST(FileNameEditor, AsksForASpreadsheetAndCancelChoosesNothing)
{
    // The callback checks title, filter and suffix while the dialog is open, since nothing of it
    // is left once the call below returns.
    ExpectDialog cancel([](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Seleccione Archivo Excel");
        EXPECT_THAT(qobject_cast<QFileDialog *>(&dialog)->nameFilters().join(u'|').toStdString(),
                    testing::HasSubstr("Archivo sExcel"));
        EXPECT_EQ(qobject_cast<QFileDialog *>(&dialog)->defaultSuffix(), "XLS");
        Press(dialog, "Cancelar");
    });
    EXPECT_EQ(ChooseSpreadsheetFile(nullptr), std::nullopt);
}

TEST(VersionBox, TellsTheSplitterPacksVersion)
{
    const Palette palette = ComponentPalette();
    const PaletteEntry *entry = FindEntry(palette, u"TdfsGrabBar");
    ASSERT_NE(entry, nullptr);
    // Names the properties that hold the version; the one listed is then read from the control by
    // that name.
    ASSERT_EQ(entry->versionProperties, QStringList{"Version"});
    const TdfsGrabBar bar;
    // Given only a caption, the expectation presses that button itself. The text of the box is
    // still available from it afterwards.
    ExpectDialog box("Aceptar");
    ShowPackVersion(nullptr, entry->className, bar.property("Version").toString());
    EXPECT_THAT(box.Text().toStdString(), testing::HasSubstr("Acerca de TdfsGrabBar"));
    EXPECT_THAT(box.Text().toStdString(), testing::HasSubstr("Versión 1.0"));
}

TEST(DesignTime, GridLinksAreOffAndACodeBoxWithoutFieldShowsItsName)
{
    // Both modes run in one test, running first and then designing, with new controls in each
    // round because the switch is set before they are made.
    for (const bool designing : {false, true}) {
        SetDesignTime(designing);
        TTavrinDBgrid grid;
        grid.CrearVinculos({"COD_EMPL"}, QVariantList{"programa"});
        // Links are asked for in both rounds, but they take effect only at run time.
        EXPECT_EQ(grid.Vincular(), !designing);
        TDBCmbCodigoBox box;
        box.setObjectName("DBCmbCodigoBox1");
        // Having items but no field, the box still shows its own name while designing; at run time
        // the placeholder stays empty.
        box.SetItems({"Femenino"});
        EXPECT_EQ(box.placeholderText(), designing ? "DBCmbCodigoBox1" : "");
        // The designer names a new box after making it, before it has items.
        TDBCmbCodigoBox placed;
        placed.setObjectName("DBCmbCodigoBox2");
        EXPECT_EQ(placed.placeholderText(), designing ? "DBCmbCodigoBox2" : "");
    }
    // Leaves the process at run time for the tests that follow.
    SetDesignTime(false);
}

TEST(DesignTime, TheSingleInstanceGuardPlacedInTheDesignerLeavesItRunning)
{
    // This style starts the test program again for each death test and does not fork a process
    // whose other threads would be missing in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Palette palette = ComponentPalette();
    const PaletteEntry *entry = FindEntry(palette, u"TPBJustOne");
    ASSERT_NE(entry, nullptr);
    // Runs only in the child process. The two task windows carry this application's own class name
    // and title, so the guard sees two other copies when it is created.
    const auto placeWithTwoOtherCopiesRunning = [entry](bool designing) {
        SetDesignTime(designing);
        const TaskWindow &own = ApplicationWindow();
        TaskWindow first(own.ClassName());
        TaskWindow second(own.ClassName());
        first.SetTitle(own.Title());
        second.SetTitle(own.Title());
        QWidget form;
        (void)entry->create(&form);
        // Reached only if the guard let the process go on. Code 3 tells that apart from the
        // guard's own exit with 0, and _Exit ends at once without running destructors.
        std::_Exit(3);
    };
    // At run time the guard ends this third copy with 0; in the designer it does nothing.
    EXPECT_EXIT(placeWithTwoOtherCopiesRunning(false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(placeWithTwoOtherCopiesRunning(true), testing::ExitedWithCode(3), "");
}

TEST(TdfsGrabBar, DraggingResizesTheControlBeforeIt)
{
    SetDesignTime(false);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *list = new QWidget(&window);
    auto *bar = new TdfsGrabBar(&window);
    layout->addWidget(list);
    layout->addWidget(bar);
    // The stretch lets this widget take the remaining width, so there is room for the list to
    // grow.
    layout->addWidget(new QWidget(&window), 1);
    window.resize(400, 200);
    window.show();
    // The bar finds its control by itself: the widget placed just before it in the layout.
    EXPECT_EQ(bar->Control(), list);
    // Measured after show(), when the layout has given the list its real width.
    const int before = list->width();
    QTest::mousePress(bar, Qt::LeftButton, {}, {3, 20});
    // A move names no button of its own but lists the left one as held, which is how Qt describes
    // a drag. From x = 3 to x = 43 is 40 pixels, the growth expected below.
    QMouseEvent move(QEvent::MouseMove, QPointF(43, 20), bar->mapToGlobal(QPointF(43, 20)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, {43, 20});
    EXPECT_EQ(list->width(), before + 40);
    Screenshot(window, "barra-divisoria");
    EXPECT_EQ(TdfsGrabBar::Version(), "1.0");
}

TEST(TXPMenu, GivesTheWindowsMenusItsLookWhileActive)
{
    SetDesignTime(false);
    QWidget window;
    auto *bar = new QMenuBar(&window);
    QMenu *menu = bar->addMenu("&Archivo");
    auto *look = new TXPMenu(&window);
    // The colour is set before the look is switched on, so the sheet applied to the menus already
    // contains it.
    look->SetColor(QColor(0xE0, 0xE8, 0xF0));
    look->SetActive(true);
    // The bar and the menu opened from it must both carry the sheet.
    EXPECT_EQ(bar->styleSheet(), look->StyleSheet());
    EXPECT_EQ(menu->styleSheet(), look->StyleSheet());
    look->SetActive(false);
    // Switching the look off has to clear the sheet, so that the menu bar returns to the
    // application's style.
    EXPECT_TRUE(bar->styleSheet().isEmpty());
}

} // namespace
} // namespace tavrin
