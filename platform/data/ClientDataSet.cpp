/*
 * Gives a dataset its rows from one of several sources and sends its changes back to a provider.
 * The methods that open on rows already at hand park them in a member and call Open, which comes
 * back through LoadRows to collect them. LoadRows prefers parked rows, then the file, then the
 * provider. Closing a dataset that has a file name writes the file first.
 */
#include "platform/data/ClientDataSet.h"

#include "platform/core/Files.h"
#include "platform/data/DataSetFile.h"

#include <QFileInfo>

namespace tavrin {

TClientDataSet::TClientDataSet(QObject *parent) : TDataSet(parent) {}

void TClientDataSet::SetCommandText(const QString &text)
{
    commandText_ = text;
    Params().ParseSql(text);
}

// The text is parsed before the values are assigned, because parsing is what creates the
// parameters that receive them.
void TClientDataSet::OpenWith(const QString &text, const TParams &values)
{
    Close();
    SetCommandText(text);
    Params().AssignValues(values);
    Open();
}

int TClientDataSet::Execute()
{
    return Provider().Execute({commandText_, Params()});
}

QVariant TClientDataSet::DataRequest(const QVariant &input)
{
    return Provider().DataRequest(input);
}

// Without given columns they are taken from the current fields, and this happens before Close,
// which deletes the automatic fields of an open dataset.
void TClientDataSet::CreateDataSet(FieldDefList fields)
{
    if (fields.empty()) {
        for (const TField *field : Fields()) {
            if (field->Kind() != FieldKind::Data)
                continue;
            if (field->DataType() == FieldType::Unknown)
                Fail(QStringLiteral("el campo '%1' no tiene tipo").arg(field->FieldName()));
            FieldDef def;
            def.name = field->FieldName();
            def.type = field->DataType();
            def.size = field->Size();
            def.required = field->Required();
            fields.push_back(def);
        }
    }
    if (fields.empty())
        Fail(QStringLiteral("no tiene columnas para crear la tabla"));
    // Opening an already open dataset does nothing, so without this the new rows would stay
    // parked.
    Close();
    givenRows_ = RowSet(std::move(fields));
    SetLogChanges(false);
    Open();
}

void TClientDataSet::OpenRows(RowSet rows)
{
    Close();
    givenRows_ = std::move(rows);
    Open();
}

void TClientDataSet::EmptyDataSet()
{
    RequireActive();
    ReplaceRows(RowSet(FieldDefs()));
}

void TClientDataSet::SaveToFile(const QString &path)
{
    RequireActive();
    CheckBrowseMode();
    const DataImage image = Image();
    ReplaceFile(path, [&](QIODevice &device) { WriteDataImage(device, image); });
}

// The file is read before closing, so one that cannot be read leaves the dataset as it was. The
// log must be handed over before Open, which installs it together with the rows.
void TClientDataSet::LoadFromFile(const QString &path)
{
    DataImage image = ReadDataImage(ReadFile(path), path);
    Close();
    givenRows_ = std::move(image.rows);
    AdoptChangeLog(std::move(image.log));
    Open();
}

void TClientDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    // Saving needs the rows, so it comes before the base class drops them; if it throws, the
    // dataset stays open.
    if (!active && !fileName_.isEmpty())
        SaveToFile(fileName_);
    TDataSet::SetActive(active);
}

RowSet TClientDataSet::LoadRows()
{
    if (givenRows_) {
        RowSet rows = std::move(*givenRows_);
        // Parked rows serve one opening only; the next one goes to the file or the provider.
        givenRows_.reset();
        inMemory_ = true;
        openedText_.clear();
        return rows;
    }
    if (!fileName_.isEmpty()) {
        if (QFileInfo::exists(fileName_)) {
            DataImage image = ReadDataImage(ReadFile(fileName_), fileName_);
            AdoptChangeLog(std::move(image.log));
            inMemory_ = true;
            openedText_.clear();
            return std::move(image.rows);
        }
        // With a provider, a missing file is no error: the rows come from the provider below.
        if (!HasProvider()) {
            // A file that is not written yet: the table starts empty, with the declared fields.
            FieldDefList fields;
            for (const TField *field : Fields()) {
                if (field->Kind() == FieldKind::Data && field->DataType() != FieldType::Unknown)
                    fields.push_back({field->FieldName(), field->DataType(), field->Size(), field->Required()});
            }
            if (fields.empty())
                Fail(QStringLiteral("no existe el archivo '%1'").arg(fileName_));
            inMemory_ = true;
            openedText_.clear();
            return RowSet(std::move(fields));
        }
    }
    DataProvider &provider = Provider();
    inMemory_ = false;
    RowSet rows;
    // The provider may deliver its rows in several batches, which are joined here.
    provider.GetRecords({commandText_, Params()}, [&](RowSet batch) { rows.Append(std::move(batch)); });
    openedText_ = commandText_;
    return rows;
}

std::vector<ChangeResult> TClientDataSet::SendChanges(const Delta &delta, int maxErrors)
{
    return Provider().ApplyUpdates(delta, maxErrors);
}

// A provider set directly wins over the one named on the remote server.
DataProvider &TClientDataSet::Provider()
{
    if (provider_)
        return *provider_;
    if (server_ && !providerName_.isEmpty())
        return server_->Provider(providerName_);
    Fail(QStringLiteral("no tiene proveedor de datos"));
}

} // namespace tavrin
