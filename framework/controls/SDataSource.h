#pragma once

#include "platform/data/DataSource.h"
#include "platform/widgets/DBNavigator.h"

#include <QPointer>

namespace tavrin {

/// A control whose colour tells whether the server requires its field.
class TAVRIN_API RequiredColoring {
public:
    virtual ~RequiredColoring() = default;

    [[nodiscard]] virtual TDataSource *ColoredSource() const = 0;
    /// Paints the control for its field as the dataset now has it.
    virtual void UpdateRequiredColor() = 0;

protected:
    /// Paints `widget` for its field once its data source and field are both known, whichever came last, unless it
    /// has the focus (whose colour it keeps) or this is the form designer.
    void RecolorForLink(const QWidget &widget);
};

/// The data source of the framework: it recolours its controls when its dataset opens, and a control that takes the
/// focus points the navigator bar at it.
class TAVRIN_API SDataSource : public TDataSource {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDBNavigator *SNavigator READ SNavigator WRITE SetSNavigator)

public:
    explicit SDataSource(QObject *parent = nullptr);
    ~SDataSource() override;

    [[nodiscard]] TDBNavigator *SNavigator() const { return navigator_; }
    void SetSNavigator(TDBNavigator *navigator) { navigator_ = navigator; }

    /// Recolours every edit, combo box, lookup combo box, date picker and grid of the owner that shows this source,
    /// in the order in which they were made. Nothing happens in the form designer.
    void UpdateComponentRequiredColor();

private:
    QPointer<TDBNavigator> navigator_;
};

} // namespace tavrin
