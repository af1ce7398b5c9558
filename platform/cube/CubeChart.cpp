/*
 * Draws a computed pivot table as bars, lines or a pie inside a widget. A new table, kind or
 * active state is stored first, and then a whole new QChart is built and swapped into the view, so
 * no series or axis survives from the chart before. The rebuild picks the full-depth headers of
 * both axes, turns rows into categories and columns into series, and reads each point from the
 * table by its pair of keys.
 */
#include "platform/cube/CubeChart.h"

#include "platform/core/Errors.h"
#include "platform/core/Value.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QPieSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tavrin {

struct TCubeChart::Private {
    // A child of the widget, which deletes it.
    QChartView *view = nullptr;
    // Null until the first Show; shared, so that the table stays alive for later rebuilds.
    std::shared_ptr<const PivotTable> pivot;
    // Set by the last rebuild: 0 for a blank chart, 1 for a pie, otherwise one per column and
    // measure.
    int series = 0;
};

namespace {

// Joins the parts, so that ("North", "Bolts") reads "North / Bolts". The key is empty on an axis
// without dimensions, whose one group is the total.
QString Label(const PivotKey &key)
{
    QStringList parts;
    for (const QVariant &part : key)
        parts << PivotTable::KeyText(part);
    return parts.isEmpty() ? QStringLiteral("Total") : parts.join(QStringLiteral(" / "));
}

} // namespace

TCubeChart::TCubeChart(QWidget *parent) : QWidget(parent), d_(std::make_unique<Private>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d_->view = new QChartView(new QChart, this);
    d_->view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(d_->view);
}

TCubeChart::~TCubeChart() = default;

void TCubeChart::Show(std::shared_ptr<const PivotTable> pivot)
{
    d_->pivot = std::move(pivot);
    Rebuild();
}

void TCubeChart::SetKind(Kind kind)
{
    kind_ = kind;
    Rebuild();
}

void TCubeChart::SetActive(bool active)
{
    active_ = active;
    Rebuild();
}

int TCubeChart::SeriesCount() const
{
    return d_->series;
}

void TCubeChart::Rebuild()
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    QLinearGradient background(0, 0, 0, 1);
    // Makes the coordinates fractions of the painted area, so the gradient spans its full height
    // at any size.
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    background.setColorAt(1, QColor(0xDD, 0xE6, 0xF2));
    chart->setBackgroundBrush(background);
    d_->series = 0;
    const PivotTable *pivot = d_->pivot.get();
    // When this fails, the empty chart still replaces the old one, which blanks the view.
    if (active_ && pivot != nullptr && !pivot->Definition().measures.empty()) {
        const CubeDefinition &definition = pivot->Definition();
        const int rowDepth = int(definition.rows.size());
        const int columnDepth = int(definition.columns.size());
        std::vector<PivotKey> rows;
        for (const PivotKey &row : pivot->RowHeaders()) {
            // A shorter key is a subtotal: with two row dimensions, ("North") is left out and
            // ("North", "Bolts") stays. With no dimensions the empty key has full depth and is
            // drawn.
            if (row.size() == rowDepth)
                rows.push_back(row);
        }
        std::vector<PivotKey> columns;
        for (const PivotKey &column : pivot->ColumnHeaders()) {
            if (column.size() == columnDepth)
                columns.push_back(column);
        }
        QStringList categories;
        for (const PivotKey &row : rows)
            categories << Label(row);
        const auto name = [&](const PivotKey &column, size_t m) {
            const QString caption = definition.measures[m].caption;
            return column.isEmpty() ? caption : Label(column) + QStringLiteral(" - ") + caption;
        };
        if (kind_ == Kind::Pie) {
            auto *series = new QPieSeries;
            for (size_t r = 0; r < rows.size(); ++r)
                series->append(categories[qsizetype(r)], ToFloat(pivot->Value(rows[r], columns.front(), 0)));
            chart->addSeries(series);
            d_->series = 1;
        } else if (kind_ == Kind::Bars) {
            auto *series = new QBarSeries;
            for (const PivotKey &column : columns) {
                for (size_t m = 0; m < definition.measures.size(); ++m) {
                    auto *set = new QBarSet(name(column, m));
                    // Bars meet their categories by position, so the values must follow the order
                    // of the rows.
                    for (const PivotKey &row : rows)
                        *set << ToFloat(pivot->Value(row, column, int(m)));
                    series->append(set);
                    ++d_->series;
                }
            }
            chart->addSeries(series);
            auto *axis = new QBarCategoryAxis;
            axis->append(categories);
            chart->addAxis(axis, Qt::AlignBottom);
            // An axis can be attached only when both it and the series already belong to the
            // chart.
            series->attachAxis(axis);
            auto *values = new QValueAxis;
            chart->addAxis(values, Qt::AlignLeft);
            series->attachAxis(values);
        } else {
            auto *axis = new QBarCategoryAxis;
            axis->append(categories);
            auto *values = new QValueAxis;
            chart->addAxis(axis, Qt::AlignBottom);
            chart->addAxis(values, Qt::AlignLeft);
            // Starting at 0 keeps the zero line in view, and one range has to cover the lines of
            // all series.
            double low = 0;
            double high = 0;
            for (const PivotKey &column : columns) {
                for (size_t m = 0; m < definition.measures.size(); ++m) {
                    auto *series = new QLineSeries;
                    series->setName(name(column, m));
                    for (size_t r = 0; r < rows.size(); ++r) {
                        const double value = ToFloat(pivot->Value(rows[r], column, int(m)));
                        low = std::min(low, value);
                        high = std::max(high, value);
                        series->append(double(r), value);
                    }
                    chart->addSeries(series);
                    series->attachAxis(axis);
                    series->attachAxis(values);
                    ++d_->series;
                }
            }
            // Values 5 and 8 give 0 to 8, and a lone -3 gives -3 to 0. If all are 0, the range
            // becomes 0 to 1 instead of having no height.
            values->setRange(low, high > low ? high : low + 1);
        }
    }
    QChart *old = d_->view->chart();
    // The view gives up ownership of its previous chart here, so that one must be deleted by hand
    // afterwards.
    d_->view->setChart(chart);
    delete old;
}

void TCubeChart::SaveImage(const QString &path) const
{
    const QPixmap picture = d_->view->grab();
    if (!picture.save(path, "BMP"))
        throw FileError(QStringLiteral("No se pudo escribir la imagen %1.").arg(path));
}

} // namespace tavrin
