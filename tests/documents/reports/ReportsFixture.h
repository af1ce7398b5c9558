#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/core/WideString.h"
#include "tests/support/core/PdfPages.h"
#include "tests/support/server/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>

#include <gtest/gtest.h>

namespace tavrin {

/// The server program over a database with the users, company 1 "Uno" as the default company and 60 employees of it;
/// a master screen's connection signed on as CLERK, and the screen's dataset of employees.
class ReportsServer : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        ServerDatabase &sql = database_->Sql();
        AddServerUsers(sql);
        sql.Execute(QStringLiteral("UPDATE GN_EMPRE SET NIT_EMPR = 900123456, EMP_DEFA = 'S' WHERE COD_EMPR = 1"));
        for (int i = 1; i <= 60; ++i)
            sql.Execute(
                QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL) VALUES (1, :C, "
                               ":N, :A)"),
                {{"C", i}, {"N", QStringLiteral("Nombre %1").arg(i)}, {"A", QStringLiteral("Apellido %1").arg(i)}});
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        client_ = server_->SignedOn(QStringLiteral("CLERK"), 1);
        screen_.setObjectName(QStringLiteral("CdsEmpleados"));
        screen_.SetRemoteServer(client_.get());
        screen_.SetProviderName(QStringLiteral("DtsPTemporal"));
        // As a screen's dataset names its table, which the server keeps for the provider that every dataset of the
        // connection shares.
        screen_.SetSMainTable(QStringLiteral("BI_EMPLE"));
        Select(QStringLiteral("1 = 1"));
    }

    /// The screen shows the employees of company 1 that the condition picks, by code.
    void Select(const QString &condition)
    {
        screen_.Close();
        screen_.SetCommandText(QStringLiteral("SELECT COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL FROM BI_EMPLE WHERE "
                                              "COD_EMPR = 1 AND %1 ORDER BY COD_EMPL")
                                   .arg(condition));
        screen_.Open();
        screen_.FieldByName(QStringLiteral("COD_EMPL")).SetDisplayLabel(QStringLiteral("Código"));
        screen_.FieldByName(QStringLiteral("NOM_EMPL")).SetDisplayLabel(QStringLiteral("Nombre"));
        screen_.FieldByName(QStringLiteral("APE_EMPL")).SetDisplayLabel(QStringLiteral("Apellido"));
    }

    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> client_;
    SClientDataSet screen_;
    const WideText program_{QStringLiteral("KBiEmple")};
    const WideText user_{QStringLiteral("CLERK")};
    const WideText password_{QStringLiteral("secreta")};
    const WideText form_{QStringLiteral("FrmEmpleados")};
    const WideText title_{QStringLiteral("Empleados")};
    const WideText noSql_;
};

/// Answers a file dialog with that path.
inline void ChooseFileNamed(QWidget &dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    ASSERT_NE(files, nullptr) << "a file dialog";
    files->setDirectory(QFileInfo(path).absolutePath());
    files->selectFile(path);
    // What the user types into the name box is what the dialog takes, whatever its folder view is still loading.
    if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
}

/// Renders the first page of a PDF as a PNG among the screenshots, to look at, and answers its path.
inline QString PdfPicture(const QString &path, const QString &name)
{
    QProcess render;
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../screenshots"));
    QDir().mkpath(folder);
    const QString out = QDir(folder).filePath(name);
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path, out});
    EXPECT_TRUE(render.waitForFinished(60000));
    return out;
}

} // namespace tavrin
