#include "ancestors/report/KDatasetLogList.h"

#include <QCoreApplication>

namespace tavrin {

TKDatasetLogList::TKDatasetLogList(QObject *AOwner, QString AUsua) : owner_(AOwner), usua_(std::move(AUsua)) {}

qsizetype TKDatasetLogList::IndexOf(const TDataSet *Dataset) const
{
    for (size_t index = 0; index < logs_.size(); ++index) {
        if (logs_[index] && logs_[index]->DataSet() == Dataset)
            return qsizetype(index);
    }
    return -1;
}

qsizetype TKDatasetLogList::Add(TDataSet *Dataset)
{
    const qsizetype found = IndexOf(Dataset);
    if (found >= 0) {
        logs_[size_t(found)]->Usuario = usua_;
        logs_[size_t(found)]->SetEnabled(true);
        return found;
    }
    if (!owner_)
        owner_ = QCoreApplication::instance();
    auto *log = new TKDatasetLog(owner_);
    log->Usuario = usua_;
    log->SetEnabled(true);
    log->SetDataSet(Dataset);
    logs_.emplace_back(log);
    return qsizetype(logs_.size()) - 1;
}

qsizetype TKDatasetLogList::Remove(const TDataSet *Dataset)
{
    const qsizetype found = IndexOf(Dataset);
    if (found >= 0)
        logs_.erase(logs_.begin() + found);
    return found;
}

void TKDatasetLogList::SetUsua(const QString &code)
{
    for (const QPointer<TKDatasetLog> &log : logs_) {
        if (log)
            log->Usuario = code;
    }
}

} // namespace tavrin
