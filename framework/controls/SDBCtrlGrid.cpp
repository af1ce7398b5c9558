/*
 * Keeps a scroll bar and a data set's current row in step, and colours the panel while the focus
 * is inside it. Moving the bar sets the record number, and events from the link come back through
 * FollowDataSet(), with following_ breaking the loop between the two.
 */
#include "framework/controls/SDBCtrlGrid.h"

#include "platform/core/Errors.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace tavrin {

SDBCtrlGrid::SDBCtrlGrid(QWidget *parent)
    : QFrame(parent), panel_(new QWidget(this)), scrollBar_(new QScrollBar(Qt::Vertical, this))
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(panel_, 1);
    layout->addWidget(scrollBar_);
    panel_->setAutoFillBackground(true);
    normalColor_ = panel_->palette().color(QPalette::Window);
    // Scrolling must not take the focus out of the control being used in the panel.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        TDataSet *dataSet = link_.DataSet();
        if (following_ || !dataSet || !link_.Active())
            return;
        // Bar positions count from 0 and records from 1: position 4 asks for record 5. The bar is
        // then set again from the record actually reached.
        Guarded([&] { dataSet->SetRecNo(value + 1); });
        FollowDataSet();
    });
    new FocusWatch(
        *this, [this] { PaintBackground(*panel_, focusColor_); }, [this] { PaintBackground(*panel_, normalColor_); });
    link_.OnActiveChange = [this] { FollowDataSet(); };
    link_.OnDataSetChange = [this] { FollowDataSet(); };
    link_.OnScroll = [this] { FollowDataSet(); };
    FollowDataSet();
}

SDBCtrlGrid::~SDBCtrlGrid() = default;

void SDBCtrlGrid::SetDataSource(TDataSource *source)
{
    link_.SetDataSource(source);
    FollowDataSet();
}

void SDBCtrlGrid::FollowDataSet()
{
    following_ = true;
    const TDataSet *dataSet = link_.DataSet();
    const bool active = dataSet && link_.Active();
    // setRange() can itself move the value, so it too needs following_ raised. Five rows give the
    // range 0 to 4, and record 3 sits at 2.
    scrollBar_->setRange(0, active ? std::max(dataSet->RowCount() - 1, 0) : 0);
    scrollBar_->setValue(active ? std::max(dataSet->RecNo() - 1, 0) : 0);
    scrollBar_->setEnabled(active && dataSet->RowCount() > 1);
    following_ = false;
}

} // namespace tavrin
