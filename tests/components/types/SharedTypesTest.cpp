/*
 * Checks two rules of shared value types: assigning an item in a company list copies the logo and
 * leaves the identifying data alone, and the text entries of a field record are cut at 255
 * characters.
 */
#include "components/query/QbeFields.h"
#include "components/types/Estructu.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

QPixmap Filled(Qt::GlobalColor color)
{
    QPixmap picture(4, 4);
    picture.fill(color);
    return picture;
}

TEST(SharedTypes, AssigningACompanyTakesItsLogoAndNothingElse)
{
    Estructu::TEmpresas companies;
    Estructu::TEmpresa &target = companies.Add();
    target.SetCodigo(3);
    target.SetNombre(QStringLiteral("Comercial Andina"));
    target.SetNit(900123456);
    Estructu::TEmpresa &source = companies.Add();
    source.SetCodigo(7);
    source.SetNombre(QStringLiteral("Textiles del Norte"));
    QPixmap logo = Filled(Qt::red);
    source.SetLogo(logo);
    logo.fill(Qt::blue); // the company keeps a copy of its own

    // The target was taken by reference before the second Add, so it shows the change made through
    // the list.
    companies.SetItem(0, source);
    EXPECT_EQ(target.Codigo(), 3);
    EXPECT_EQ(target.Nombre(), QStringLiteral("Comercial Andina"));
    EXPECT_EQ(target.Nit(), 900123456);
    EXPECT_EQ(target.Logo().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(companies.Count(), 2);
    // With two companies the valid indexes are 0 and 1.
    EXPECT_THROW((void)companies.GetItem(2), ConversionError);
}

TEST(SharedTypes, AFieldEntryKeepsAtMost255Characters)
{
    // Covers lengths well over, one over and exactly at the limit on construction; the later
    // assignment must cut as well.
    TArCampos entry{QString(300, u'N'), QString(256, u'D'), QStringLiteral("S"), QString(255, u'V')};
    EXPECT_EQ(entry.lStNombCampo.Text().size(), 255);
    EXPECT_EQ(entry.lStDescCampo.Text().size(), 255);
    EXPECT_EQ(entry.lStValoCampo.Text().size(), 255);
    entry.lStValoCampo = QString(1000, u'x');
    EXPECT_EQ(entry.lStValoCampo.Text().size(), 255);
}

} // namespace
} // namespace tavrin
