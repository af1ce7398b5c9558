#pragma once

#include "platform/data/DataSource.h"

#include <QWidget>

#include <array>

class QToolButton;

namespace tavrin {

/// A row of buttons that move through a data source's dataset and edit it. Each button is enabled only when its
/// action makes sense in the dataset's state; an error of an action goes to the application's error handler.
class TAVRIN_API TDBNavigator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)

public:
    /// In the order in which they stand.
    enum class Button {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        ApplyUpdates,
        CancelUpdates
    };
    static constexpr int ButtonCount = 12;

    explicit TDBNavigator(QWidget *parent = nullptr);
    ~TDBNavigator() override;

    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source);
    /// Asks "¿Borrar el registro?" before deleting.
    [[nodiscard]] bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    void SetButtonVisible(Button button, bool visible);
    [[nodiscard]] QToolButton &ButtonAt(Button button) const { return *buttons_[std::size_t(button)]; }
    /// Does what the button does, as a click would.
    void BtnClick(Button button);

private:
    void UpdateButtons();

    TDataLink link_;
    std::array<QToolButton *, ButtonCount> buttons_{};
    bool confirmDelete_ = true;
};

} // namespace tavrin
