#pragma once

#include "platform/data/DataSet.h"

namespace tavrin {

/// The dataset's controls stay still while it lives.
class TAVRIN_API QuietControls {
public:
    explicit QuietControls(TDataSet &dataSet);
    ~QuietControls();
    Q_DISABLE_COPY_MOVE(QuietControls)

private:
    QPointer<TDataSet> dataSet_;
};

/// The controls stay still and the cursor comes back to its row, if that is still there.
class TAVRIN_API QuietWalk {
public:
    explicit QuietWalk(TDataSet &dataSet);
    ~QuietWalk();
    Q_DISABLE_COPY_MOVE(QuietWalk)

private:
    QuietControls quiet_;
    QPointer<TDataSet> dataSet_;
    Bookmark start_;
};

} // namespace tavrin
