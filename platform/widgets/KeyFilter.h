#pragma once

#include "platform/core/Export.h"

#include <QObject>

#include <functional>

class QKeyEvent;

namespace tavrin {

/// Drops the key presses that its rule refuses, in every control it is installed on; other events go on.
class TAVRIN_API KeyFilter : public QObject {
public:
    using Rule = std::function<bool(const QKeyEvent &)>;
    KeyFilter(Rule accepts, QObject *parent) : QObject(parent), accepts_(std::move(accepts)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Rule accepts_;
};

} // namespace tavrin
