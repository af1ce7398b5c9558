/*
 * Silences a dataset's controls from construction to destruction and, for a walk, restores the
 * cursor, through guarded pointers that turn null if the dataset is destroyed first.
 */
#include "platform/data/QuietWalk.h"

namespace tavrin {

QuietControls::QuietControls(TDataSet &dataSet) : dataSet_(&dataSet)
{
    dataSet.DisableControls();
}

QuietControls::~QuietControls()
{
    if (dataSet_)
        Guarded([&] { dataSet_->EnableControls(); });
}

QuietWalk::QuietWalk(TDataSet &dataSet) : quiet_(dataSet), dataSet_(&dataSet), start_(dataSet.GetBookmark()) {}

// Runs before quiet_ is destroyed, so the cursor moves back while the controls are still disabled.
QuietWalk::~QuietWalk()
{
    if (!dataSet_ || !dataSet_->Active())
        return;
    Guarded([&] {
        if (dataSet_->BookmarkValid(start_) && dataSet_->GetBookmark() != start_)
            dataSet_->GotoBookmark(start_);
    });
}

} // namespace tavrin
