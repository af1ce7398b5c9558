#pragma once

#include "platform/data/DataSet.h"

#include <QPointer>

namespace tavrin {

/// A dataset that reads from a provider and applies its changes there, or lives in memory or in a file.
class TAVRIN_API TClientDataSet : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(tavrin::TRemoteServer *RemoteServer READ RemoteServer WRITE SetRemoteServer)
    Q_PROPERTY(QString ProviderName READ ProviderName WRITE SetProviderName)
    Q_PROPERTY(QString CommandText READ CommandText WRITE SetCommandText)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)

public:
    explicit TClientDataSet(QObject *parent = nullptr);

    [[nodiscard]] TRemoteServer *RemoteServer() const { return server_; }
    void SetRemoteServer(TRemoteServer *server) { server_ = server; }
    [[nodiscard]] const QString &ProviderName() const { return providerName_; }
    void SetProviderName(const QString &name) { providerName_ = name; }
    /// A provider of this process, which must outlive its use here; it goes before the remote server.
    void SetProvider(DataProvider *provider) { provider_ = provider; }
    [[nodiscard]] bool HasProvider() const { return provider_ || (server_ && !providerName_.isEmpty()); }

    [[nodiscard]] const QString &CommandText() const { return commandText_; }
    /// Makes the parameters those of the text; one that stays keeps its value. The dataset is not closed.
    virtual void SetCommandText(const QString &text);
    /// Closes, sets the text and the parameters' values, and opens.
    void OpenWith(const QString &text, const TParams &values = {});
    /// Runs the command text, which returns no rows, and answers how many it touched.
    int Execute();
    QVariant DataRequest(const QVariant &input);

    /// Opens an empty table in memory with those columns or, given none, the declared fields. It logs no changes.
    void CreateDataSet(FieldDefList fields = {});
    /// Opens on those rows, in memory.
    void OpenRows(RowSet rows);
    /// Removes every row, and the change log with them.
    void EmptyDataSet();

    /// A local XML file that an opening reads, when it exists, and a closing writes.
    [[nodiscard]] const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &path) { fileName_ = path; }
    /// Writes the columns and the rows that pass the filter as XML.
    void SaveToFile(const QString &path);
    void LoadFromFile(const QString &path);

    void SetActive(bool active) override;

protected:
    [[nodiscard]] RowSet LoadRows() override;
    [[nodiscard]] std::vector<ChangeResult> SendChanges(const Delta &delta, int maxErrors) override;
    [[nodiscard]] QString SourceStatement() const override { return openedText_; }
    /// Whether the opening under way, or the latest one, was given its rows and so asked no provider.
    [[nodiscard]] bool InMemory() const { return inMemory_; }

private:
    [[nodiscard]] DataProvider &Provider();

    QPointer<TRemoteServer> server_;
    QString providerName_;
    DataProvider *provider_ = nullptr;
    QString commandText_;
    QString openedText_;
    QString fileName_;
    std::optional<RowSet> givenRows_;
    bool inMemory_ = false;
};

} // namespace tavrin
