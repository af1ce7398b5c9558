#pragma once

#include "platform/cube/Pivot.h"

#include <QWidget>

#include <memory>

namespace tavrin {

/// The chart of a computed cube: one series per column header (and measure) over the row headers, as bars, lines or
/// a pie of the first series. Only the groups are drawn, not the totals.
class TAVRIN_API TCubeChart : public QWidget {
    Q_OBJECT

public:
    using Kind = SliceLayout::Chart;

    explicit TCubeChart(QWidget *parent = nullptr);
    ~TCubeChart() override;

    void Show(std::shared_ptr<const PivotTable> pivot);
    void SetKind(Kind kind);
    [[nodiscard]] Kind ChartKind() const { return kind_; }
    /// Whether it draws; an inactive chart is blank.
    void SetActive(bool active);
    [[nodiscard]] int SeriesCount() const;

    /// Writes what the chart shows as a bitmap picture (".bmp"); raises a file error when it cannot.
    void SaveImage(const QString &path) const;

private:
    void Rebuild();

    struct Private;
    std::unique_ptr<Private> d_;
    Kind kind_ = Kind::Bars;
    bool active_ = true;
};

} // namespace tavrin
