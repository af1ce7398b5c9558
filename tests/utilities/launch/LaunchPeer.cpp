// Loads the launch library by name, then does what its arguments say:
//   get            prints the launch text in UTF-8
//   set TEXT       stores TEXT
//   hold           prints "listo" and keeps the library loaded until its input ends
// It ends with 3 when the library does not load.

#include "platform/core/Library.h"
#include "platform/core/WideString.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    tavrin::SharedLibrary library;
    library.Load(QStringLiteral("Ostravel.dll"));
    const auto get = library.Resolve<void(TavrinWideString *)>("GetParams");
    const auto set = library.Resolve<void(TavrinWideString)>("SetParams");
    if (!get || !set)
        return 3;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (arguments[index] == u"get") {
            tavrin::WideText text;
            get(text.Out());
            std::fputs(text.Text().toUtf8().constData(), stdout);
        } else if (arguments[index] == u"set" && index + 1 < arguments.size()) {
            set(tavrin::WideText(arguments[++index]).Get());
        } else if (arguments[index] == u"hold") {
            std::fputs("listo\n", stdout);
            std::fflush(stdout);
            for (std::string line; std::getline(std::cin, line);) {
            }
        }
    }
    std::fflush(stdout);
    return 0;
}
