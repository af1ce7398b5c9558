/*
 * Checks that the language component replaces a form's texts and can bring the design's back.
 * SmallForm supplies the controls, and the JSON constants give new texts under "textos", keyed by
 * object name, with ".hint" added for a tool tip. SetJsonText only loads a language; the form
 * changes when Translate is called, so each step of the tests needs both calls.
 */
#include "companions/mordrel/KLngDefi.h"
#include "platform/core/Errors.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// A form with a title, a button with a hint, a label, a menu and its action, and a label that no language names.
struct SmallForm {
    // Declared first because the initialisers below use it as parent. It owns the controls, so the
    // raw pointers need no delete. Likewise, menu must come before action.
    QMainWindow form;
    QPushButton *button = new QPushButton(QStringLiteral("&Preliminar"), &form);
    QLabel *label = new QLabel(QStringLiteral("Subtítulo Reporte"), &form);
    QLabel *unnamed = new QLabel(QStringLiteral("Sin traducción"), &form);
    QMenu *menu = form.menuBar()->addMenu(QStringLiteral("&Archivo"));
    QAction *action = menu->addAction(QStringLiteral("Imprimir ..."));

    SmallForm()
    {
        form.setObjectName(QStringLiteral("frmPrueba"));
        form.setWindowTitle(QStringLiteral("Reporte de empleados"));
        button->setObjectName(QStringLiteral("BitBtnPrelimin"));
        button->setToolTip(QStringLiteral("Presentación Preliminar"));
        label->setObjectName(QStringLiteral("Label1"));
        unnamed->setObjectName(QStringLiteral("Label2"));
        menu->setObjectName(QStringLiteral("Archivo1"));
        action->setObjectName(QStringLiteral("Imprimir1"));
    }

    // Takes the visible texts in a fixed order, which the tests rely on when they compare by
    // index.
    [[nodiscard]] QStringList Texts() const
    {
        return {form.windowTitle(), button->text(), button->toolTip(), label->text(),
                unnamed->text(),    menu->title(),  action->text()};
    }
};

const QString English = QStringLiteral(R"({"textos": {"frmPrueba": "Employee report", "BitBtnPrelimin": "&Preview",
    "BitBtnPrelimin.hint": "Print preview", "Label1": "Report subtitle", "Archivo1": "&File", "Imprimir1": "Print ..."}})");
const QString Portuguese = QStringLiteral(R"({"textos": {"BitBtnPrelimin": "&Visualizar"}})");

TEST(LanguageComponent, PutsALanguageOnAFormAndTheDesignsTextsBack)
{
    SmallForm small;
    // Taken before any translation, as the reference for the design's texts.
    const QStringList spanish = small.Texts();
    TKLngDefi language;
    language.SetJsonText(English);
    EXPECT_EQ(language.JsonText(), English);
    language.Translate(small.form);
    EXPECT_EQ(small.Texts(), (QStringList{"Employee report", "&Preview", "Print preview", "Report subtitle",
                                          "Sin traducción", "&File", "Print ..."}));

    // A language that names fewer objects leaves the others in the design's language, not in the one before.
    language.SetJsonText(Portuguese);
    language.Translate(small.form);
    // Even the button's own hint returns to Spanish: Portuguese names the button but not
    // "BitBtnPrelimin.hint".
    EXPECT_EQ(small.Texts(),
              (QStringList{spanish[0], "&Visualizar", spanish[2], spanish[3], spanish[4], spanish[5], spanish[6]}));

    language.SetJsonText(QString());
    language.Translate(small.form);
    EXPECT_EQ(small.Texts(), spanish);
}

TEST(LanguageComponent, ATextThatIsNoTextObjectIsRefusedAndTheTextsBeforeStay)
{
    TKLngDefi language;
    language.SetJsonText(English);
    // In turn: JSON cut short, an array at the top, and "textos" holding an array instead of an
    // object.
    for (const char *wrong : {"{\"textos\": ", "[1, 2]", "{\"textos\": [\"a\"]}"}) {
        EXPECT_THROW(language.SetJsonText(QString::fromUtf8(wrong)), ConversionError) << wrong;
        EXPECT_EQ(language.JsonText(), English) << wrong;
    }
    SmallForm small;
    // Shows that the earlier language still translates, not just that its JSON text was kept.
    language.Translate(small.form);
    EXPECT_EQ(small.button->text(), "&Preview");
}

} // namespace
} // namespace tavrin
