/*
 * Keeps a designer's property bar, position labels and text buttons in step with what is selected,
 * and writes edits made there back into the report. A selection change decides the type caption
 * and whether the text box, the drop-down list or neither is shown. An edit goes straight into the
 * selected element or band, then marks the report changed and redraws it. Most lists are tied to
 * their values by position alone, so the code that fills a list and the code that reads it must
 * agree on the order.
 */
#include "documents/reports/RepFormDB.h"

#include "documents/reports/OptionsForm.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSource.h"
#include "platform/desktop/Programs.h"
#include "platform/report/DesignerDialogs.h"
#include "platform/report/FileChoice.h"
#include "platform/report/ReportFiles.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Shows or hides a tool bar widget through the QAction kept in its "action" property, because Qt
// ties the visibility of a widget on a tool bar to its action. A widget without that property
// yields a null pointer and is left as it is.
void ShowOnBar(QWidget *widget, bool shown)
{
    if (auto *action = qobject_cast<QAction *>(widget->property("action").value<QObject *>()))
        action->setVisible(shown);
}

} // namespace

// Rebuilds the whole state of the bar from the current selection. One selected element takes
// priority, then a band with a child count of zero, and otherwise the bar is emptied. It reads the
// selection but does not change the report itself.
void TRepFormDB::QRepDesigner1SelectionChanged()
{
    for (const QString &caption : {QStringLiteral("Alinear"), QStringLiteral("Centrar elementos"),
                                   QStringLiteral("Centrar en la banda"), QStringLiteral("Espacios iguales")}) {
        QMenu *menu = Menu(caption);
        const bool any = QRepDesigner1->ChildCount() > 0;
        for (QAction *action : menu->actions())
            action->setEnabled(any);
        // The title of the menu follows its first action, so a menu without actions is greyed out
        // as well.
        menu->menuAction()->setEnabled(!menu->actions().isEmpty() && menu->actions().first()->isEnabled());
    }
    for (QToolButton *button : {TextLeftAlignButton, TextCenterAlignButton, TextRightAlignButton}) {
        // Cleared up front, because only a text element checks one of them again further down.
        button->setChecked(false);
        button->setEnabled(QRepDesigner1->ChildCount() > 0);
    }
    comboTargets_.clear();
    ReportElement *element = QRepDesigner1->SelectedElement();
    ReportBand *band = QRepDesigner1->SelectedBand();
    auto showEdit = [&](const QString &text) {
        AllEdit->setText(text);
        ShowOnBar(AllEdit, true);
        ShowOnBar(AllComboBox, false);
    };
    auto showCombo = [&](const QStringList &items, int current) {
        AllComboBox->clear();
        AllComboBox->addItems(items);
        AllComboBox->setCurrentIndex(current);
        ShowOnBar(AllComboBox, true);
        ShowOnBar(AllEdit, false);
    };
    // Used for kinds that have no single value to edit on the bar.
    auto hideBoth = [&] {
        ShowOnBar(AllComboBox, false);
        ShowOnBar(AllEdit, false);
    };
    if (element) {
        if (element->IsText()) {
            // The mask drops the vertical flags, so AlignRight with AlignVCenter leaves AlignRight
            // and checks the right button. Left is the fallback, which also covers an element with
            // no horizontal flag.
            const Qt::Alignment horizontal = element->alignment & Qt::AlignHorizontal_Mask;
            (horizontal & Qt::AlignHCenter ? TextCenterAlignButton
             : horizontal & Qt::AlignRight ? TextRightAlignButton
                                           : TextLeftAlignButton)
                ->setChecked(true);
            BoldSpeedButton->setChecked(element->font.bold);
            ItalicSpeedButton->setChecked(element->font.italic);
            UnderlineSpeedButton->setChecked(element->font.underline);
            // Both blockers last to the end of this block, so filling the font boxes is not taken
            // for a choice by the user and sent back to the element.
            const QSignalBlocker blockFont(FontComboBox);
            const QSignalBlocker blockSize(FontSizeComboBox);
            // A report may name a font that the list lacks. It is inserted at the top first, since
            // setCurrentText on a box that is not editable ignores text it cannot find.
            if (FontComboBox->findText(element->font.family) < 0)
                FontComboBox->insertItem(0, element->font.family);
            FontComboBox->setCurrentText(element->font.family);
            FontSizeComboBox->setCurrentText(QString::number(element->font.size));
        }
        switch (element->kind) {
        case ElementKind::Label:
            TypeLabel->setText(QStringLiteral("Etiqueta"));
            showEdit(element->text);
            break;
        case ElementKind::Expression:
            TypeLabel->setText(QStringLiteral("Expresión"));
            showEdit(element->text);
            break;
        case ElementKind::DataField:
        case ElementKind::DataImage: {
            TypeLabel->setText(element->kind == ElementKind::DataField
                                   ? QStringLiteral("Campo de datos")
                                   : QStringLiteral("Imagen desde un campo de datos"));
            // Must come before the loop, which reads fieldCache_.
            RefreshFields();
            QStringList labels;
            int current = 0;
            for (const DesignerField &field : fieldCache_)
                if (field.dataSet.compare(element->dataSet, Qt::CaseInsensitive) == 0) {
                    // The count taken before the append is the position the label is about to get:
                    // with two labels already listed, a match sets current to 2. Data set and
                    // field names are compared without regard to case.
                    if (field.name.compare(element->field, Qt::CaseInsensitive) == 0)
                        current = int(labels.size());
                    labels.append(field.label);
                }
            // An empty list gets index -1, meaning no choice, and AllComboBoxChange ignores that
            // value.
            showCombo(labels, labels.isEmpty() ? -1 : current);
            break;
        }
        case ElementKind::Memo:
            TypeLabel->setText(QStringLiteral("Memo"));
            hideBoth();
            break;
        case ElementKind::Image:
            TypeLabel->setText(QStringLiteral("Imagen"));
            hideBoth();
            break;
        case ElementKind::Shape:
            TypeLabel->setText(QStringLiteral("Figura"));
            // The order of the list is the designer's own: circle first.
            showCombo({ShapeKindName(ShapeKind::Circle), ShapeKindName(ShapeKind::HorizontalLine),
                       ShapeKindName(ShapeKind::Rectangle), ShapeKindName(ShapeKind::LeftRightLines),
                       ShapeKindName(ShapeKind::TopBottomLines), ShapeKindName(ShapeKind::VerticalLine)},
                      [&] {
                          // These numbers are positions in the list just above, and the shapes
                          // table in AllComboBoxChange turns them back. A new shape has to be
                          // added at the same place in all three.
                          switch (element->shape) {
                          case ShapeKind::Circle:
                              return 0;
                          case ShapeKind::HorizontalLine:
                              return 1;
                          case ShapeKind::Rectangle:
                              return 2;
                          case ShapeKind::LeftRightLines:
                              return 3;
                          case ShapeKind::TopBottomLines:
                              return 4;
                          case ShapeKind::VerticalLine:
                              return 5;
                          }
                          return 2;
                      }());
            break;
        case ElementKind::SystemField:
            // The designer's table has no text for it, so the type stays unnamed.
            TypeLabel->clear();
            // The numeric value of the enum serves as the index, and AllComboBoxChange casts the
            // index back, so this list has to follow the numbering of SystemData.
            showCombo({SystemDataName(SystemData::Date), SystemDataName(SystemData::Time),
                       SystemDataName(SystemData::DateTime), SystemDataName(SystemData::DetailCount),
                       SystemDataName(SystemData::DetailNumber), SystemDataName(SystemData::PageNumber),
                       SystemDataName(SystemData::ReportTitle)},
                      int(element->system));
            break;
        default:
            TypeLabel->setText(ElementKindName(element->kind));
            hideBoth();
            break;
        }
    } else if (band && QRepDesigner1->ChildCount() == 0) {
        switch (band->type) {
        case BandType::Child:
            TypeLabel->setText(QStringLiteral("Banda hija"));
            hideBoth();
            break;
        case BandType::SubDetail:
            TypeLabel->setText(QStringLiteral("Banda subdetalle"));
            hideBoth();
            break;
        case BandType::GroupHeader:
            TypeLabel->setText(QStringLiteral("Banda de grupo"));
            hideBoth();
            break;
        default: {
            TypeLabel->setText(QStringLiteral("Banda"));
            // The same order is repeated in AllComboBoxChange, which maps the chosen index back to
            // a type.
            static const BandType types[] = {BandType::ColumnHeader, BandType::Detail,     BandType::GroupFooter,
                                             BandType::GroupHeader,  BandType::PageHeader, BandType::PageFooter,
                                             BandType::Summary,      BandType::Title};
            // Stays -1 when the band's type is not in the table, so the list opens with nothing
            // chosen.
            int current = -1;
            QStringList items;
            for (int i = 0; i < 8; ++i) {
                items.append(BandTypeName(types[i]));
                if (types[i] == band->type)
                    current = i;
            }
            showCombo(items, current);
            break;
        }
        }
    } else {
        // No single element and no lone band: the caption names the report if the child count is
        // zero, and is blank when several elements are selected.
        hideBoth();
        TypeLabel->setText(QRepDesigner1->ChildCount() == 0 ? QStringLiteral("Report") : QString());
    }
    RulerPanel1->update();
}

// Shows the name and position of the single selected element, or blanks the three labels when
// there is none.
void TRepFormDB::QRepDesigner1ShowInfo()
{
    ReportElement *element = QRepDesigner1->SelectedElement();
    if (!element) {
        NameLabel->clear();
        XPosLabel->clear();
        YPosLabel->clear();
        return;
    }
    NameLabel->setText(element->name);
    // Gives the position in report units, cut to a whole number, and in centimetres worked out
    // from the uncut value. A value equal to UnitsPerInch reads as 2.54 cm, and half of that as
    // 1.27 cm.
    auto place = [](double value) {
        return QStringLiteral("%1 (%2 cm)").arg(int(value)).arg(value / UnitsPerInch * 2.54, 0, 'f', 2);
    };
    XPosLabel->setText(place(element->rect.left()));
    YPosLabel->setText(place(element->rect.top()));
}

// Copies the typed text into the element. When showEdit fills the box, the text already equals the
// element's own, so the comparison returns early and the report is not marked changed.
void TRepFormDB::AllEditChange()
{
    ReportElement *element = QRepDesigner1->SelectedElement();
    if (!element || element->text == AllEdit->text())
        return;
    element->text = AllEdit->text();
    // An element that sizes itself shows the width it will print with, and its handles follow.
    if (element->autoSize && element->kind == ElementKind::Label) {
        element->FitWidthToText();
        QRepDesigner1->Rebuild();
    }
    QRepDesigner1->SetChanged(true);
    // An element that keeps its size does not pass through Rebuild, so the repaint is requested
    // here.
    QRepDesigner1->viewport()->update();
}

// Turns the chosen entry back into a value of the selected element or band, using the orders set
// up in QRepDesigner1SelectionChanged. Exits that change nothing return before the report is
// marked changed.
void TRepFormDB::AllComboBoxChange()
{
    const int index = AllComboBox->currentIndex();
    // The index is -1 while the box is empty, as after the clear() in showCombo.
    if (index < 0)
        return;
    if (ReportElement *element = QRepDesigner1->SelectedElement()) {
        switch (element->kind) {
        // Matched by label text within the element's own data set, not by index.
        case ElementKind::DataField:
        case ElementKind::DataImage:
            // Each field whose label matches is taken in turn, so the last of them wins.
            for (const DesignerField &field : fieldCache_)
                if (field.dataSet.compare(element->dataSet, Qt::CaseInsensitive) == 0
                    && field.label == AllComboBox->currentText())
                    element->field = field.name;
            break;
        case ElementKind::Shape: {
            static const ShapeKind shapes[] = {ShapeKind::Circle,         ShapeKind::HorizontalLine,
                                               ShapeKind::Rectangle,      ShapeKind::LeftRightLines,
                                               ShapeKind::TopBottomLines, ShapeKind::VerticalLine};
            if (index < 6)
                element->shape = shapes[index];
            break;
        }
        case ElementKind::SystemField:
            // The bound keeps the cast within the seven entries that the list offers.
            if (index < 7)
                element->system = SystemData(index);
            break;
        default:
            return;
        }
    } else if (ReportBand *band = QRepDesigner1->SelectedBand()) {
        static const BandType types[] = {BandType::ColumnHeader, BandType::Detail,     BandType::GroupFooter,
                                         BandType::GroupHeader,  BandType::PageHeader, BandType::PageFooter,
                                         BandType::Summary,      BandType::Title};
        if (index >= 8)
            return;
        band->type = types[index];
    } else {
        return;
    }
    QRepDesigner1->SetChanged(true);
    // Taken before Rebuild so that the same selection can be put back afterwards.
    const std::vector<ElementRef> selection = QRepDesigner1->Selection();
    // Subtracting the start of report_.bands turns the pointer into an index, so the third band
    // gives 2. This holds only while the selected band is an entry of that vector. -1 stands for
    // no band.
    const int band = QRepDesigner1->SelectedBand() ? int(QRepDesigner1->SelectedBand() - report_.bands.data()) : -1;
    QRepDesigner1->Rebuild();
    if (band >= 0)
        QRepDesigner1->SelectBand(band);
    else
        QRepDesigner1->Select(selection);
}

// Opens the property dialog for the element, else the band, else the whole report, and returns
// whether anything was changed. The dialogs receive the objects by reference; after a change the
// designer is rebuilt and the selection restored, while an unchanged result leaves the designer
// alone.
bool TRepFormDB::QRepDesigner1EditProperties(ReportElement *element, ReportBand *band)
{
    // Done before the dialog opens, since the element dialog is handed fieldCache_.
    RefreshFields();
    bool changed = false;
    if (element)
        changed = EditElementProperties(this, *element, fieldCache_);
    else if (band)
        changed = EditBandProperties(this, *band, report_);
    else
        changed = EditReportProperties(this, report_);
    if (changed) {
        QRepDesigner1->SetChanged(true);
        const std::vector<ElementRef> selection = QRepDesigner1->Selection();
        QRepDesigner1->Rebuild();
        QRepDesigner1->Select(selection);
    }
    return changed;
}

} // namespace tavrin
