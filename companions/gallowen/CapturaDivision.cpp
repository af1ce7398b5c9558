/*
 * Runs a modal dialog of four dependent lists, where the choice in one decides what the next one
 * offers. CapturaDivision2 copies the caller's codes into an array, Start fills and selects the
 * lists from the top down, and an accepted dialog is read back through Chosen. While the dialog is
 * open, a change in a list calls Fill for the one below, which queries the server and carries on
 * downwards. One index ties the parts together: lists, captions, statements and codes all keep the
 * same order.
 */
#include "companions/gallowen/CapturaDivision.h"

#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

/// One level of the division: its list, and the codes behind the items (0 for the blank item).
struct Level {
    QComboBox *list = nullptr;
    // Stays in step with the items of the list: codes[i] belongs to item i, and codes[0] is the 0
    // of the blank item.
    QList<int> codes;

    // A list without a current item has index -1, for which QList::value gives 0, the same answer
    // as the blank item.
    [[nodiscard]] int Chosen() const { return codes.value(list->currentIndex()); }
    void Choose(int code)
    {
        const qsizetype index = codes.indexOf(code);
        // A code that the list does not hold falls back to the blank item.
        list->setCurrentIndex(index < 0 ? 0 : int(index));
    }
};

class DivisionDialog : public QDialog {
public:
    DivisionDialog(TRemoteServer &server, QWidget *parent) : QDialog(parent), server_(server)
    {
        setObjectName(QStringLiteral("FrmDivisionPolitica"));
        setWindowTitle(QStringLiteral("División Política"));
        resize(420, 190);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        // The order must match levels_ and the statements in Fill. The captions contain accents
        // and are therefore read as UTF-8.
        const struct {
            const char *name, *caption;
        } lists[] = {{"CmbPais", "&País:"},
                     {"CmbDepartamento", "&Departamento:"},
                     {"CmbMunicipio", "&Municipio:"},
                     {"CmbLocalidad", "&Localidad:"}};
        for (std::size_t index = 0; index < levels_.size(); ++index) {
            auto *list = new QComboBox(this);
            list->setObjectName(QString::fromLatin1(lists[index].name));
            list->setMinimumWidth(260);
            form->addRow(QString::fromUtf8(lists[index].caption), list);
            levels_[index].list = list;
        }
        layout->addLayout(form);
        auto *buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The last list gets no connection, because nothing depends on it.
        for (std::size_t index = 0; index + 1 < levels_.size(); ++index) {
            connect(levels_[index].list, &QComboBox::currentIndexChanged, this, [this, index] {
                if (!filling_)
                    Guarded([&] { Fill(index + 1); });
            });
        }
    }

    void Start(const std::array<int, 4> &codes)
    {
        // A level can be filled only after the one above has its choice, hence the order. With {1,
        // 5, 0, 0}, the countries load and 1 is chosen, the departments of 1 load and 5 is chosen,
        // the municipalities of 5 load and stay blank, and the localities stay disabled. If
        // department 5 does not exist, its list stays blank and the lower ones stay closed.
        for (std::size_t index = 0; index < levels_.size(); ++index) {
            Fill(index);
            // Keeps the selection from calling Fill for the next level through the signal; the
            // next turn of the loop does that.
            filling_ = true;
            levels_[index].Choose(codes[index]);
            filling_ = false;
        }
    }

    [[nodiscard]] std::array<int, 4> Chosen() const
    {
        return {levels_[0].Chosen(), levels_[1].Chosen(), levels_[2].Chosen(), levels_[3].Chosen()};
    }

private:
    /// Fills a level from the choice above it, and empties the levels below.
    void Fill(std::size_t index)
    {
        // Clearing the list and adding its first item change the current index, and without the
        // flag those signals would start another Fill.
        filling_ = true;
        Level &level = levels_[index];
        level.list->clear();
        level.codes = {0};
        level.list->addItem(QString());
        // Entries below this level may still hold the former choice; only those before index are
        // used.
        const std::array<int, 4> above = Chosen();
        const bool open = index == 0 || above[index - 1] != 0;
        if (open) {
            SClientDataSet rows(nullptr, DataSetEdition::Library());
            rows.setObjectName(QStringLiteral("CdsDivision"));
            rows.SetRemoteServer(&server_);
            rows.SetProviderName(QStringLiteral("DtsPTemporal"));
            // One statement per level, by index. Those on GN_DIVIP leave out code 0 at their own
            // level, since that row stands for the division above.
            static const char *const statements[] = {
                "SELECT COD_PAIS AS CODIGO, NOM_PAIS AS NOMBRE FROM GN_PAISE ORDER BY NOM_PAIS",
                "SELECT COD_DPTO AS CODIGO, NOM_MPIO AS NOMBRE FROM GN_DIVIP WHERE COD_PAIS = :PAIS AND COD_DPTO <> 0 "
                "AND COD_MPIO = 0 AND COD_LOCA = 0 ORDER BY NOM_MPIO",
                "SELECT COD_MPIO AS CODIGO, NOM_MPIO AS NOMBRE FROM GN_DIVIP WHERE COD_PAIS = :PAIS AND COD_DPTO = "
                ":DPTO AND COD_MPIO <> 0 AND COD_LOCA = 0 ORDER BY NOM_MPIO",
                "SELECT COD_LOCA AS CODIGO, NOM_MPIO AS NOMBRE FROM GN_DIVIP WHERE COD_PAIS = :PAIS AND COD_DPTO = "
                ":DPTO AND COD_MPIO = :MPIO AND COD_LOCA <> 0 ORDER BY NOM_MPIO",
            };
            rows.SetCommandText(QString::fromLatin1(statements[index]));
            const char *const names[] = {"PAIS", "DPTO", "MPIO"};
            // The municipalities, at index 2, bind PAIS from above[0] and DPTO from above[1]; the
            // countries bind nothing.
            for (std::size_t param = 0; param < index; ++param)
                rows.ParamByName(QString::fromLatin1(names[param])).SetAsInteger(above[param]);
            rows.Open();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                const int code = rows.FieldByName(QStringLiteral("CODIGO")).AsInteger();
                level.codes.append(code);
                level.list->addItem(QStringLiteral("%1 - %2").arg(code).arg(
                    rows.FieldByName(QStringLiteral("NOMBRE")).AsString().trimmed()));
            }
        }
        level.list->setEnabled(open);
        filling_ = false;
        // This level is blank again, so the next one finds 0 above it, closes without a query and
        // passes the same on. Choosing a department thus runs one query, for its municipalities,
        // and leaves the localities empty and disabled.
        if (index + 1 < levels_.size())
            Fill(index + 1);
    }

    // Held by reference and used at each query, so the server must outlive the dialog.
    TRemoteServer &server_;
    std::array<Level, 4> levels_;
    bool filling_ = false;
};

} // namespace

} // namespace tavrin

void CapturaDivision2(tavrin::TRemoteServer *server, QWidget *window, std::int32_t *pais, std::int32_t *departamento,
                      std::int32_t *municipio, std::int32_t *localidad)
{
    using namespace tavrin;
    if (!server)
        throw Error(QStringLiteral("La captura de la división política necesita la conexión con el servidor."));
    std::int32_t *const codes[] = {pais, departamento, municipio, localidad};
    std::array<int, 4> start{};
    // A null pointer starts its level at 0 and is passed over again when the result is written.
    for (std::size_t index = 0; index < start.size(); ++index)
        start[index] = codes[index] ? *codes[index] : 0;
    DivisionDialog dialog(*server, window);
    dialog.Start(start);
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    const std::array<int, 4> chosen = dialog.Chosen();
    // The lower codes may be 0, as the user can accept with only a country chosen. A starting code
    // that its list did not contain also comes out as 0 unless another is picked.
    for (std::size_t index = 0; index < chosen.size(); ++index) {
        if (codes[index])
            *codes[index] = chosen[index];
    }
}
