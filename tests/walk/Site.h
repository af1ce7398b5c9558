#pragma once

#include "tests/support/database/TestDatabase.h"

#include <QProcess>

namespace tavrin {

/// A database of its own with the demonstration data, and the server program over it on loopback, as the product
/// is installed: users "ANALISTA" (C), "DIRECTOR" (D) and "AUDITOR" (A), companies 1 and 2, a few hundred employees.
class Site {
public:
    explicit Site(Engine engine);
    ~Site();
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    [[nodiscard]] bool Ready() const { return port_ != 0; }
    [[nodiscard]] quint16 Port() const { return port_; }
    /// "127.0.0.1:<port>", as the menu is told where the server is.
    [[nodiscard]] QString Address() const;
    [[nodiscard]] QString Certificate() const;
    /// The users' password, made for this site.
    [[nodiscard]] const QString &Password() const { return password_; }
    [[nodiscard]] TestDatabase &Database() { return database_; }

private:
    TestDatabase database_;
    QString password_;
    QProcess server_;
    quint16 port_ = 0;
};

} // namespace tavrin
