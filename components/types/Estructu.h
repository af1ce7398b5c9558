#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Export.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

/// The structures that the product's host programs and the menu program exchange with the packages: programs, menu
/// items, processes, favourites, companies and notes. The packages' own code uses none of them; they are offered so
/// that both sides build on one declaration.
namespace tavrin::Estructu {

/// A program that the menu started.
class TAVRIN_API TPrograma {
public:
    TPrograma(const char16_t *patProg, const QString &nomProg, const QString &codProg, WId handle, WId formaH);

    QString PatProg;
    QString NomProg;
    QString CodProg;
    WId Handle = 0;
    WId FormaH = 0;
};

struct TFavorito {
    QString CodProg;
    QString NomProg;
    QPixmap BmpProg;
    QString DesProg;
};
using PFavorito = TFavorito *;
using TFavoritos = std::vector<TFavorito>;

struct TLstFavoritos {
    QList<TFavorito> Ar;
};

struct TDatoMenu {
    QString CodMenu;
    QVariant CodProg;
    QString NomMenu;
    QString TipMenu;
};
using PDatoMenu = TDatoMenu *;

struct TItemMenu {
    QString RmtMenu;
    QString RmtAnte;
    QString TipMenu;
    QString CodProg;
    QString NomProg;
    qint16 CodModu = 0;
    qint16 CodSMod = 0;
    /// The program's file name.
    QString NomFisi;
    QPixmap BmpFisi;
    QString ParProg;
    QString PrgProp;
    QString DesProg;
    qint16 TipDocu = 0;
    QString VerProg;
    QVariant CodGusu;
};

struct TItemProceso {
    QString CodItem;
    QString NomItem;
    QString CodProg;
    QString UniTiem;
    qint16 CanTiem = 0;
    QString EstEjec;
    QString DesProc;
};

/// A company of the product's company list, with a logo of its own.
class TAVRIN_API TEmpresa {
public:
    TEmpresa() = default;
    TEmpresa(const TEmpresa &) = delete;
    TEmpresa &operator=(const TEmpresa &) = delete;

    [[nodiscard]] qint16 Codigo() const { return codigo_; }
    void SetCodigo(qint16 codigo) { codigo_ = codigo; }
    [[nodiscard]] const QString &Nombre() const { return nombre_; }
    void SetNombre(const QString &nombre) { nombre_ = nombre; }
    /// The company's own picture; setting it copies the one given.
    [[nodiscard]] const QPixmap &Logo() const { return logo_; }
    void SetLogo(const QPixmap &logo) { logo_ = logo.copy(); }
    [[nodiscard]] const QString &Iniciales() const { return iniciales_; }
    void SetIniciales(const QString &iniciales) { iniciales_ = iniciales; }
    [[nodiscard]] long double Nit() const { return nit_; }
    void SetNit(long double nit) { nit_ = nit; }
    [[nodiscard]] const QString &BasedeDatos() const { return basedeDatos_; }
    void SetBasedeDatos(const QString &basedeDatos) { basedeDatos_ = basedeDatos; }
    [[nodiscard]] const QString &Tipo() const { return tipo_; }
    void SetTipo(const QString &tipo) { tipo_ = tipo; }
    [[nodiscard]] qint16 Pais() const { return pais_; }
    void SetPais(qint16 pais) { pais_ = pais; }
    [[nodiscard]] const QString &Telefono() const { return telefono_; }
    void SetTelefono(const QString &telefono) { telefono_ = telefono; }
    [[nodiscard]] const QString &Direccion() const { return direccion_; }
    void SetDireccion(const QString &direccion) { direccion_ = direccion; }
    [[nodiscard]] bool EmprDefault() const { return emprDefault_; }
    void SetEmprDefault(bool emprDefault) { emprDefault_ = emprDefault; }

    /// Takes the other company's logo only: the product's host programs copy logos between their company lists this
    /// way, and every other value of the company stays as it is.
    void Assign(const TEmpresa &other) { SetLogo(other.logo_); }

private:
    long double nit_ = 0;
    qint16 codigo_ = 0;
    qint16 pais_ = 0;
    QString nombre_;
    QString tipo_;
    QString telefono_;
    QString basedeDatos_;
    QString iniciales_;
    QString direccion_;
    QPixmap logo_;
    bool emprDefault_ = false;
};

/// The companies of a host, owned by the list.
class TAVRIN_API TEmpresas {
public:
    explicit TEmpresas(QObject *owner = nullptr) : owner_(owner) {}

    TEmpresa &Add();
    [[nodiscard]] int Count() const { return int(items_.size()); }
    /// Raises a conversion error for an index outside the list.
    [[nodiscard]] TEmpresa &GetItem(int index) const;
    void SetItem(int index, const TEmpresa &company) { GetItem(index).Assign(company); }
    [[nodiscard]] QObject *GetOwner() const { return owner_; }

private:
    QObject *owner_ = nullptr;
    std::vector<std::unique_ptr<TEmpresa>> items_;
};

struct TNotas {
    /// The form's key.
    QString Forma;
    QString NombreForma;
    /// The note's number.
    qint32 Rmt = 0;
    QVariant Campo;
    QVariant RmtCampo;
    QString Usuario;
    QString UsuarioAlterno;
    DateTime Fecha;
    QVariant TemaNota;
    bool VerNota = false;
    bool Alerta = false;
    QString AlertaTipo;
    QVariant AlertaFecha;
    QVariant AlertaCumplida;
    QVariant AlertaCorreo;
    QVariant AlertaPrioridad;
    QVariant Descripcion1;
    QVariant Descripcion2;
    QVariant Descripcion3;
    QVariant Descripcion4;
    QVariant Descripcion5;
    QVariant Memo;
};
using TArrayNotas = std::vector<TNotas>;
using TArrayVariant = QVariantList;

} // namespace tavrin::Estructu
