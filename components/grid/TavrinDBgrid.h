#pragma once

#include "platform/core/Event.h"
#include "platform/widgets/DBGrid.h"

#include <QColor>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>

namespace tavrin {

/// The main grid of the master screens. Rows are painted in two alternating colours by record number and the current
/// row in a focus colour, as long as the column's colour is exactly white; a column of any other colour keeps it in
/// every row. The screen may declare link columns: a right click on such a column's title opens a web page or starts
/// a program with the value of that column in the current record as a filter, and the title lights up under the
/// pointer.
///
/// The filter handed to a link is " AND <field> = <value>", the value quoted as an SQL literal unless the field is a
/// number, and empty when the field's text is empty.
class TAVRIN_API TTavrinDBgrid : public TDBGrid {
    Q_OBJECT
    Q_PROPERTY(QColor ColorFilaA READ ColorFilaA WRITE SetColorFilaA)
    Q_PROPERTY(QColor ColorFilaB READ ColorFilaB WRITE SetColorFilaB)
    Q_PROPERTY(QColor ColorFoco READ ColorFoco WRITE SetColorFoco)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    explicit TTavrinDBgrid(QWidget *parent = nullptr);
    ~TTavrinDBgrid() override;

    // The setters store the colour only; `EstablecerColores` repaints.
    [[nodiscard]] const QColor &ColorFilaA() const { return colorA_; }
    void SetColorFilaA(const QColor &color) { colorA_ = color; }
    [[nodiscard]] const QColor &ColorFilaB() const { return colorB_; }
    void SetColorFilaB(const QColor &color) { colorB_ = color; }
    [[nodiscard]] const QColor &ColorFoco() const { return colorF_; }
    void SetColorFoco(const QColor &color) { colorF_ = color; }
    /// The colours of section "GRILLA" of that settings file (colorFoco, colorFilaA, colorFilaB), when the file and
    /// the section are there; otherwise nothing changes.
    void LeerColores(const QString &path);
    /// Writes the three colours as names under ColorFilaA, ColorFilaB and ColorFoco of section "GRILLA".
    void GuardarColores(const QString &path) const;

    /// The grid's own colour; invalid is the desktop's window colour, which is not white for this purpose.
    [[nodiscard]] const QColor &Color() const { return color_; }
    void SetColor(const QColor &color);
    /// A column of its own colour; invalid gives it the grid's colour back.
    void SetColumnColor(int column, const QColor &color);
    [[nodiscard]] QColor ColumnColor(int column) const;

    /// 'A', 'B' or 'F' sets row colour A, row colour B or the focus colour to `color` (a colour, a stored number or
    /// a text); 'G' resets: with `desactivar` both row colours become the hint background, otherwise the three
    /// defaults come back. Any other kind changes nothing. The grid is repainted in every case.
    /// Sets the colour of that kind ('F' the focus, 'A' and 'B' the alternating rows) and repaints; without a
    /// colour, asks for one in a dialog that starts at the current. Whether a colour was set.
    bool ElegirColor(QChar kind, const QColor &chosen, QWidget *parent);
    void EstablecerColores(bool desactivar, QChar tipo, const QVariant &color);

    /// Declares link columns: `vinculos` is a list with one link text per field name. Counts that differ declare
    /// nothing; a list of more than 256 pairs is refused likewise. A field declared twice keeps its first link.
    /// A link text that contains "HTTP" is a web address with a "K=" marker before its scrambled parameters; any
    /// other is a command line.
    void CrearVinculos(const QStringList &campos, const QVariant &vinculos);
    [[nodiscard]] bool Vincular() const { return vincular_; }
    [[nodiscard]] const QStringList &CamposVinculo() const { return campos_; }

    /// The colours that a cell of `row` and `column` is painted in, background and text.
    struct CellColors {
        QColor background;
        QColor text;
    };
    [[nodiscard]] CellColors ColorsOf(int row, int column) const;

    /// The filter that a link of that column hands over for the current record.
    [[nodiscard]] QString LinkFilter(int column) const;
    /// The link call for a title, as a right click on it makes it.
    void LlamarVinculo(int column);
    /// The column whose title is lit; none when none is.
    [[nodiscard]] std::optional<int> LitTitle() const { return lit_; }

    /// A cell editor was made; the screen may watch what is typed into it.
    Event<QLineEdit &> OnEditorCreated;

protected:
    void EditorCreated(QLineEdit &editor) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TavrinGridDelegate;
    friend class TavrinGridHeader;
    void HoverTitle(int column);
    void RestaurarFuentes();
    [[nodiscard]] bool LinksActive() const;

    QColor colorA_;
    QColor colorB_;
    QColor colorF_;
    QColor color_;
    std::map<int, QColor> columnColors_;
    QStringList campos_;
    QStringList paths_;
    bool vincular_ = false;
    /// Made in the form designer, where links are neither declared nor followed.
    bool designing_ = false;
    /// Titles are bold and black once the pointer has been over one.
    bool restored_ = false;
    std::optional<int> lit_;
};

} // namespace tavrin
