/*
 * Passes the question through a chain of checks that each fall back to true; only the dataset's
 * own answer can be false.
 */
#include "framework/controls/USGlobalFunctionClient.h"

#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDataSource.h"
#include "platform/core/Text.h"

namespace tavrin::Usglobalfunctionclient {

bool IsRequiredField(TDataSource *source, const QString &fieldName) noexcept
{
    try {
        // The cast gives null both for a null source and for one of another class.
        auto *framework = qobject_cast<SDataSource *>(source);
        if (!framework)
            return true;
        auto *dataSet = qobject_cast<SClientDataSet *>(framework->DataSet());
        if (!dataSet || !dataSet->Edition().full)
            return true;
        const QString name = Trim(fieldName);
        if (name.isEmpty())
            return true;
        return dataSet->IsRequiredField(name);
    } catch (...) {
        // An exception leaving this noexcept function would end the program.
        return true;
    }
}

} // namespace tavrin::Usglobalfunctionclient
