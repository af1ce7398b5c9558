// Fills an empty database with the demonstration data. The users' password comes from TAVRIN_DEMO_PASSWORD or,
// without it, from the first line of standard input, so that it never stands on a command line.

#include "hosts/server/module/DemoData.h"
#include "hosts/server/module/Schema.h"
#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/Errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace tavrin;
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Genera los datos de demostración de Tavrin en una base vacía."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("Archivo SQLite, o postgresql://usuario@servidor:puerto/base (la clave en PGPASSWORD)."),
        QStringLiteral("base"));
    const QCommandLineOption employeesOption(QStringLiteral("employees"), QStringLiteral("Cuántos empleados (300)."),
                                             QStringLiteral("número"), QStringLiteral("300"));
    parser.addOptions({databaseOption, employeesOption});
    // Handles --help and unknown options by ending the program itself, so those cases never reach
    // the catch below.
    parser.process(application);
    try {
        // The database has no default here, unlike in the server: without the option the program
        // ends with code 1 and writes nothing.
        if (!parser.isSet(databaseOption))
            throw ResourceError(QStringLiteral("Falta --database."));
        DemoDataOptions options;
        bool isNumber = false;
        options.employees = parser.value(employeesOption).toInt(&isNumber);
        // A text that is not a number converts to 0, which is a valid count, so isNumber has to be
        // checked as well as the range. Both 0 and 100000 are accepted.
        if (!isNumber || options.employees < 0 || options.employees > 100'000)
            throw ResourceError(QStringLiteral("--employees debe ser un número entre 0 y 100000."));
        options.password = qEnvironmentVariable("TAVRIN_DEMO_PASSWORD");
        // With no input to read, the password stays empty and GenerateDemoData refuses it for
        // having fewer than 8 characters.
        if (options.password.isEmpty())
            options.password = QTextStream(stdin).readLine();
        ServerDatabase database(DatabaseTarget::Parse(parser.value(databaseOption)));
        // The tables have to exist first, because GenerateDemoData begins by counting the rows of
        // two of them.
        CreateSchema(database);
        GenerateDemoData(database, options);
        std::printf(
            "Datos de demostración generados: 2 empresas, %d empleados, usuarios ANALISTA, DIRECTOR y AUDITOR.\n",
            options.employees);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tavrin-demo-data: %s\n", error.what());
        return 1;
    }
}
