#pragma once

#include "components/audit/KDatasetLog.h"

#include <QPointer>

#include <vector>

namespace tavrin {

/// The audit trails of a screen's datasets, one per dataset. The trails belong to the owner given (the application
/// when none), not to the list; the list keeps the user code that new trails get.
class TAVRIN_API TKDatasetLogList {
public:
    TKDatasetLogList(QObject *AOwner, QString AUsua);

    /// The dataset's trail, made when there is none, enabled and in the list's user's name; answers its index.
    qsizetype Add(TDataSet *Dataset);
    [[nodiscard]] bool Contains(const TDataSet *Dataset) const { return IndexOf(Dataset) >= 0; }
    [[nodiscard]] qsizetype IndexOf(const TDataSet *Dataset) const;
    /// Takes the dataset's trail out of the list, which leaves it with its owner; answers its former index or -1.
    qsizetype Remove(const TDataSet *Dataset);
    /// Every listed trail works in that user's name from now on; trails added later keep the list's own.
    void SetUsua(const QString &code);
    [[nodiscard]] TKDatasetLog *Item(qsizetype index) const { return logs_.at(size_t(index)); }
    [[nodiscard]] qsizetype Count() const { return qsizetype(logs_.size()); }

private:
    QPointer<QObject> owner_;
    QString usua_;
    std::vector<QPointer<TKDatasetLog>> logs_;
};

} // namespace tavrin
