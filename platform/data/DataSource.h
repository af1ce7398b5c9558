#pragma once

#include "platform/data/DataSet.h"

#include <QPointer>

namespace tavrin {

class TDataLink;

/// What a dataset tells its data sources.
enum class DataEvent {
    StateChanged,
    RowsChanged,
    Scrolled,
    FieldChanged,
    LayoutChanged,
    UpdateRecord,
    CheckBrowseMode,
    FocusControl
};

/// Stands between a dataset and the controls that show it. The three may be destroyed in any order.
class TAVRIN_API TDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    explicit TDataSource(QObject *parent = nullptr);
    ~TDataSource() override;

    [[nodiscard]] TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet);
    /// Whether typing into a control starts an edit.
    [[nodiscard]] bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// The dataset's state as the controls were last told it.
    [[nodiscard]] DataSetState State() const { return state_; }
    /// Starts an edit when `AutoEdit` allows it and the dataset can be modified.
    void Edit();

    Event<> OnStateChange;
    /// The field is null when the whole row changed or another became current.
    Event<TField *> OnDataChange;
    Event<> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void Receive(DataEvent event, TField *field);
    void UpdateState();
    void TellLinks(DataEvent event, TField *field);
    /// The dataset is being destroyed: forget it without a word, since nothing of it may be read any more.
    void DataSetGone();

    TDataSet *dataSet_ = nullptr;
    std::vector<TDataLink *> links_;
    DataSetState state_ = DataSetState::Inactive;
    bool autoEdit_ = true;
    bool enabled_ = true;
};

/// A control's ear on a data source; a control holds one as a member and assigns the events it needs.
class TAVRIN_API TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    Q_DISABLE_COPY_MOVE(TDataLink)

    [[nodiscard]] TDataSource *DataSource() const { return source_; }
    void SetDataSource(TDataSource *source);
    [[nodiscard]] TDataSet *DataSet() const { return source_ ? source_->DataSet() : nullptr; }
    [[nodiscard]] bool Active() const { return active_; }
    [[nodiscard]] bool Editing() const { return editing_; }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    /// Starts an edit when that is allowed, and answers whether the dataset is being edited.
    virtual bool Edit();

    Event<> OnActiveChange;
    Event<> OnEditingChange;
    /// Rows came, went or changed order, and another may be current.
    Event<> OnDataSetChange;
    /// Only the cursor moved.
    Event<> OnScroll;
    /// The current row reads differently: one field, or (null) any. Also follows the two events above.
    Event<TField *> OnRecordChange;
    /// The fields, or their labels, formats or visibility, changed. Field pointers kept from before may be dead.
    Event<> OnLayoutChange;
    /// Write what was typed into the field now; raising stops the post.
    Event<> OnUpdateData;
    /// The dataset is about to leave its row.
    Event<> OnCheckBrowseMode;
    Event<TField &> OnFocusControl;

protected:
    virtual void Receive(DataEvent event, TField *field);

private:
    friend class TDataSource;

    TDataSource *source_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
};

/// The link of a control that shows one field. `OnUpdateData` fires only after `SetModified`, and `OnFocusControl`
/// only for this field.
class TAVRIN_API TFieldDataLink : public TDataLink {
public:
    [[nodiscard]] const QString &FieldName() const { return fieldName_; }
    void SetFieldName(const QString &name);
    /// Null while the dataset has no such field.
    [[nodiscard]] TField *Field() const;
    [[nodiscard]] bool CanModify() const;
    bool Edit() override;

    /// The control holds something that the field does not have yet.
    void SetModified() { modified_ = true; }
    [[nodiscard]] bool Modified() const { return modified_; }
    /// Fires `OnUpdateData` when something was typed; call it when the control loses the focus.
    void UpdateRecord();
    /// Drops what was typed and shows the field again.
    void Reset();

    /// The control must show the field's value anew.
    Event<> OnDataChange;

protected:
    void Receive(DataEvent event, TField *field) override;

private:
    QString fieldName_;
    bool modified_ = false;
};

} // namespace tavrin
